#pragma once
// What weapons reach on a name bubble. A punch knocks the bubble off without touching its
// character; the freezer or the acid on the bubble freeze or dissolve the character it labels.
// A bubble may have no character (its NameBubble had no profile): then only the bubble reacts.
#include "characters/AlienProfile.h"
#include "core/RopeType.h"
#include "damage/Capabilities.h"
#include "engine/data/CallbackList.h"

namespace engine {
class Material;
class RigidBody;
}  // namespace engine

namespace Torvik::Smackaroo::Scripts::Components {

class DamageReceiverForNameLabel : public engine::Behaviour,
                                   public Interfaces::IHitAble,
                                   public Interfaces::IFreezable,
                                   public Interfaces::IDissolvable {
  SMK_CLASS(DamageReceiverForNameLabel, engine::Behaviour)
 public:
  engine::Ref<engine::RigidBody> body;  // found at creation
  float pushForce = 100;
  engine::Ref<engine::SceneObject> spiderRope;
  engine::Ref<engine::SceneObject> whipRope;
  engine::CallbackList actionToUseAfterGrab;
  engine::Ref<AlienProfile> alienProfile;  // set when the bubble is initialised
  bool IsAttached = false;
  bool _isFrozen = false;
  bool IsFreezing = false;
  bool IsDissolved = false;

  void OnCreated() override;

  void Hit(engine::Vec3 direction) override;
  engine::SceneObject* Freeze() override;
  void SetIsFreezing(bool value) override { IsFreezing = value; }
  void ApplyAcid() override;
  void SetIsDissolved(bool value) override { IsDissolved = value; }
  void DissolveTheItem();
  void BreakTheAlien();

  // Reachable from template bindings only.
  void HitMe();
  void ApplyForce(engine::Vec3 direction);
  engine::RigidBody* Attach();
  std::vector<engine::SkinnedMeshRenderer*> GetTheAttachedMesh() { return {}; }
  void Release(engine::Vec3 direction, Enums::RopeType type);
  void ReleaseInput();
  void ShowTheAttachedRope(bool val, Enums::RopeType type);
  void Interact(engine::Vec3 direction) { ApplyForce(direction); }
  void Freeze(engine::Material* freezeMat);
};

}  // namespace Torvik::Smackaroo::Scripts::Components
