/*
 * Each frame this swings the object part of the way to face the target's current position, so a
 * moving target is followed with a lag.
 */
#include "weapons/LookAtTarget.h"

#include "engine/core/Time.h"

namespace Torvik::Smackaroo::Scripts::Components {

void LookAtTarget::OnFrame() {
  engine::Transform* to = target.get();
  if (!to) return;
  engine::Transform* self = transform();
  const engine::Quat wanted = engine::Quat::LookRotation(to->position() - self->position(), engine::Vec3::Up());
  // At 50 frames a second the fraction is 0.02 × 20 = 0.4 of the remaining turn.
  self->SetRotation(engine::Quat::Slerp(self->rotation(), wanted, engine::Time::deltaTime * 20));
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::LookAtTarget;
SMK_REGISTER(LookAtTarget, "Torvik.Smackaroo.Scripts.Components.LookAtTarget") {
  SMK_FIELD(target);
  SMK_FIELD(lockYAxis);
}
