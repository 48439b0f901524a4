#pragma once
// A placeholder figure that is replaced by a ragdoll when struck: the first Hit switches its
// collider off, makes a copy of the `ragDoll` template where the figure stands, pushes it (the
// ragdoll announces itself as a character that went down), hides the figure and does the
// node's action. Later hits do nothing. A contact with a character's root (tag "Puppet") hits
// it along that root's forward axis; other contacts, the ground's included, do not.
#include "damage/Capabilities.h"
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Components {

class RagDoll;

class DamageReceiverRagDoll : public engine::Behaviour, public Interfaces::IHitAble {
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
  void Hit(engine::Vec3 direction) override;
  RagDoll* InstantiateRagDoll();
};

// Damaging ground: a character's root that touches it falls down as a ragdoll and is counted.
class GroundDamage : public engine::Behaviour {
  SMK_CLASS(GroundDamage, engine::Behaviour)
 public:
  void OnContactBegin(const engine::Collision& collision) override;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
