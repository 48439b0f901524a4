#pragma once
// Hit receivers of things that are not characters.
//
// DamageReceiverObjects: a loose object that is knocked about (impulse direction × pushForce
// plus a torque impulse of twice that), grabbed and thrown, pushed as a prop and frozen once.
// DamageReceiverSpecificDirection: an object that always flies along its own forward axis when
// hit, and backwards (0, 0, -1) when a rope lets it go, whatever direction it was given.
#include "damage/Capabilities.h"
#include "engine/core/SceneObject.h"
#include "engine/data/CallbackList.h"

namespace Torvik::Smackaroo::Scripts::Components {

class DamageReceiverObjects : public engine::Behaviour,
                              public Interfaces::IHitAble,
                              public Interfaces::IAttachable,
                              public Interfaces::IProp {
  SMK_CLASS(DamageReceiverObjects, engine::Behaviour)
 public:
  engine::Ref<engine::RigidBody> body;
  float pushForce = 100;
  engine::Ref<engine::SceneObject> spiderRope;
  engine::Ref<engine::SceneObject> whipRope;
  engine::CallbackList actionToUseAfterGrab;
  bool IsAttached = false;
  bool _isFrozen = false;

  void OnCreated() override;

  void Hit(engine::Vec3 direction) override;
  void ApplyForce(engine::Vec3 direction);
  // Bound in templates: a hit straight backwards.
  void HitMe();
  engine::RigidBody* Attach() override;
  std::vector<engine::SkinnedMeshRenderer*> GetTheAttachedMesh() override { return {}; }
  void Release(engine::Vec3 direction, Interfaces::RopeType type) override;
  void ShowTheAttachedRope(bool val, Interfaces::RopeType type) override;
  void Interact(engine::Vec3 direction) override { ApplyForce(direction); }
  void Freeze(engine::Material* freezeMat) override;

  bool GetIsAttached() const { return IsAttached; }
  void SetIsAttached(bool v) { IsAttached = v; }
};

class DamageReceiverSpecificDirection : public engine::Behaviour,
                                        public Interfaces::IHitAble,
                                        public Interfaces::IAttachable {
  SMK_CLASS(DamageReceiverSpecificDirection, engine::Behaviour)
 public:
  engine::Ref<engine::RigidBody> body;
  float pushForce = 100;
  bool IsAttached = false;

  void OnCreated() override;

  void Hit(engine::Vec3 direction) override;
  // The argument is ignored: the push is always along the node's forward axis.
  void ApplyForce(engine::Vec3 direction);
  engine::RigidBody* Attach() override;
  std::vector<engine::SkinnedMeshRenderer*> GetTheAttachedMesh() override { return {}; }
  void Release(engine::Vec3 direction, Interfaces::RopeType type) override;
  void ShowTheAttachedRope(bool, Interfaces::RopeType) override {}

  bool GetIsAttached() const { return IsAttached; }
  void SetIsAttached(bool v) { IsAttached = v; }
};

}  // namespace Torvik::Smackaroo::Scripts::Components
