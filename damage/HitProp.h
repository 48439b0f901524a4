#pragma once
// Light props (bottles, cans, hats): pushed by a dealer or by a struck body, grabbed and thrown
// by the rope weapons, and given the freezer's material. HitProp freezes a mesh renderer,
// SkinnedHitProps a skinned one; nothing else differs.
//
// Interact(direction): rb dynamic; impulse force × (directionToUse when specificDirection,
// else direction); torque impulse force × forceDirection; actionAfterPicking; the node's
// action when invokeEvent. AddForce() is the same along directionToUse (bound in templates).
// A contact with a hittable node pushes the prop along that node's forward axis when
// takeHitFromBoya is set.
#include "damage/Capabilities.h"
#include "engine/core/SceneObject.h"
#include "engine/data/CallbackList.h"

namespace engine {
class RendererComponent;
}

namespace Torvik::Smackaroo::Scripts::Systems::Props {

class HitPropBase : public engine::Behaviour, public Interfaces::IProp, public Interfaces::IAttachable {
  SMK_CLASS(HitPropBase, engine::Behaviour)
 public:
  engine::Ref<engine::RigidBody> rb;
  float force = 1;
  bool specificDirection = false;
  engine::Vec3 directionToUse;
  engine::Vec3 forceDirection;
  bool takeHitFromBoya = false;
  bool invokeEvent = false;
  engine::Ref<engine::SceneObject> spiderRope;
  engine::Ref<engine::SceneObject> whipRope;
  engine::CallbackList actionAfterPicking;
  bool _isFrozen = false;
  bool IsAttached = false;

  void OnCreated() override;
  void OnContactBegin(const engine::Collision& collision) override;

  void Interact(engine::Vec3 direction) override;
  void Freeze(engine::Material* freezeMat) override;
  void AddForce();
  engine::RigidBody* Attach() override;
  std::vector<engine::SkinnedMeshRenderer*> GetTheAttachedMesh() override { return {}; }
  void Release(engine::Vec3 direction, Interfaces::RopeType type) override;
  void ShowTheAttachedRope(bool val, Interfaces::RopeType type) override;

  bool GetIsAttached() const { return IsAttached; }
  void SetIsAttached(bool v) { IsAttached = v; }

 protected:
  // The renderer that takes the freezer's material: the node's own, else the first active one
  // below it, of the kind the class freezes.
  virtual engine::RendererComponent* FreezeTarget() const = 0;
  void Push(engine::Vec3 along);
  void DoNodeAction();
};

class HitProp : public HitPropBase {
  SMK_CLASS(HitProp, HitPropBase)
 protected:
  engine::RendererComponent* FreezeTarget() const override;
};

class SkinnedHitProps : public HitPropBase {
  SMK_CLASS(SkinnedHitProps, HitPropBase)
 protected:
  engine::RendererComponent* FreezeTarget() const override;
};

// A prop that can be frozen but not pushed.
class IdleProp : public engine::Behaviour, public Interfaces::IProp {
  SMK_CLASS(IdleProp, engine::Behaviour)
 public:
  bool _isFrozen = false;
  void Interact(engine::Vec3) override {}
  void Freeze(engine::Material* freezeMat) override;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Props
