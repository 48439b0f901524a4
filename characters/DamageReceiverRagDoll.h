#pragma once
// A placeholder figure that is replaced by a ragdoll when struck: the first Hit switches its
// collider off, makes a copy of the `ragDoll` template where the figure stands, pushes it (the
// ragdoll announces itself as a character that went down), hides the figure and does the
// node's action. Later hits do nothing. A contact with a character's root (tag "Puppet") hits
// it along that root's forward axis; other contacts, the ground's included, do not.
//
// Every weapon takes a figure down, not only those that strike: a rope or drag weapon that
// seizes it pulls it over towards the player (nothing is left to hold, so Attach returns none),
// and the freezer's or the acid hand's beam topples it backwards. Each is the same first Hit.
#include "damage/Capabilities.h"
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Components {

class RagDoll;

class DamageReceiverRagDoll : public engine::Behaviour,
                              public Interfaces::IHitAble,
                              public Interfaces::IAttachable,
                              public Interfaces::IFreezable,
                              public Interfaces::IDissolvable {
  SMK_CLASS(DamageReceiverRagDoll, engine::Behaviour)
 public:
  bool useDifferentPosForSpawningRagdoll = false;
  engine::Ref<engine::Transform> ragDollSpawnPos;
  engine::Ref<RagDoll> ragDoll;
  engine::Ref<engine::Collider> myCollider;
  engine::Ref<engine::RigidBody> _myRb;
  bool _isKilled = false;

  void OnCreated() override;
  void OnContactBegin(const engine::Collision& collision) override;
  // A seizing weapon's pull and a beam's push, with the strength a punch passes.
  static constexpr engine::Vec3 kPull{0, 0, -0.5f};
  static constexpr engine::Vec3 kTopple{0, 0, 0.3f};

  void Hit(engine::Vec3 direction) override;
  RagDoll* InstantiateRagDoll();

  engine::RigidBody* Attach() override;
  std::vector<engine::SkinnedMeshRenderer*> GetTheAttachedMesh() override { return {}; }
  void Release(engine::Vec3, Interfaces::RopeType) override {}
  void ShowTheAttachedRope(bool, Interfaces::RopeType) override {}
  void SetIsFreezing(bool) override {}
  engine::SceneObject* Freeze() override;
  void SetIsDissolved(bool) override {}
  void ApplyAcid() override;
};

// Damaging ground: a character's root that touches it falls down as a ragdoll and is counted.
class GroundDamage : public engine::Behaviour {
  SMK_CLASS(GroundDamage, engine::Behaviour)
 public:
  void OnContactBegin(const engine::Collision& collision) override;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
