#pragma once
// The ragdoll that a placeholder figure turns into when struck (DamageReceiverRagDoll). Being
// pushed is its going down: ApplyForce announces it on the bus, so the placeholder counts as a
// character. Its caller guards against repeats.
#include "characters/RagdollData.h"
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Components {

class RagDoll : public engine::Behaviour {
  SMK_CLASS(RagDoll, engine::Behaviour)
 public:
  engine::Ref<ScriptableData::RagdollData> data;
  // The main body (set in the template; else the first rigid body of the copy).
  engine::Ref<engine::RigidBody> _rigidbody;
  float _pushForce = 100;

  void OnCreated() override;
  // Sends HitReceive with the main body's transform and pushes that body by
  // direction × data.pushForce.
  void ApplyForce(engine::Vec3 direction);
};

}  // namespace Torvik::Smackaroo::Scripts::Components
