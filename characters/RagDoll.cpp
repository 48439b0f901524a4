/*
 * Finds a figure's main rigid body, reports the hit and pushes that body with an impulse.
 * ApplyForce sends HitReceive exactly once per call, with the body's transform or, lacking a body,
 * with its own.
 */
#include "characters/RagDoll.h"

#include "core/GameEvents.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"

namespace Torvik::Smackaroo::Scripts::Components {

void RagDoll::OnCreated() {
  if (!_rigidbody) _rigidbody = sceneObject()->GetComponentInChildren<engine::RigidBody>(true);
}

void RagDoll::ApplyForce(engine::Vec3 direction) {
  // Looks again in case no body was found at creation.
  if (!_rigidbody) _rigidbody = sceneObject()->GetComponentInChildren<engine::RigidBody>(true);
  engine::RigidBody* body = _rigidbody.get();
  if (!body) {
    // Still a character that went down: count it, there is just nothing to push.
    engine::Log::Warning("RagDoll: no rigid body to push", this);
    Managers::GameEvents::HitReceive.Send(transform());
    return;
  }
  Managers::GameEvents::HitReceive.Send(body->transform());
  // Overwritten at each push, so a value set in the template does not last. With 100, a direction
  // of (0, 0, -1) gives an impulse of (0, 0, -100).
  _pushForce = data ? data->pushForce : ScriptableData::RagdollData::kDefaultPushForce;
  body->AddForce(direction * _pushForce, engine::ForceMode::Impulse);
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::RagDoll;
using Torvik::Smackaroo::Scripts::ScriptableData::RagdollData;

SMK_REGISTER(RagdollData, "Torvik.Smackaroo.Scripts.ScriptableData.RagdollData") {
  SMK_FIELD(pushForce);
  SMK_FIELD(afterDeathPunchForce);
}

SMK_REGISTER(RagDoll, "Torvik.Smackaroo.Scripts.Components.RagDoll") {
  SMK_FIELD(data);
  SMK_FIELD(_rigidbody);
  SMK_FIELD(_pushForce);
}
