/*
 * LookTowardsTheTarget saves the bone's rest rotation and starts a StartLook routine for each
 * event. Routines can overlap; they share `_latestGlance`, and one that finds a newer number there
 * after a wait quits without touching the bone. Clearing `_isGlancing` and switching the animation
 * back on is then left to the newest routine.
 */
#include "characters/LookTowards.h"

#include <algorithm>

#include "core/GameEvents.h"
#include "engine/core/Time.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Components {

using Managers::GameEvents;

LookTowards::LookTowards() : _pointOne(0.1f), _pointFive(0.5f) {}

void LookTowards::OnEnabled() { GameEvents::HitReceive.Listen(this, &LookTowards::LookTowardsTheTarget); }

void LookTowards::OnDisabled() { GameEvents::HitReceive.Remove(this, &LookTowards::LookTowardsTheTarget); }

void LookTowards::OnFirstFrame() {
  if (!useSeparateTransform) affectedBone = transform();
}

void LookTowards::LookTowardsTheTarget(engine::Transform* target) {
  // A take-down before the first frame still turns the own node.
  if (!affectedBone && !useSeparateTransform) affectedBone = transform();
  engine::Transform* bone = affectedBone.get();
  if (!bone || !sceneObject()->activeInHierarchy()) return;
  // During a glance the bone is turned: the rest is still the rotation from before it.
  if (!_isGlancing) _restRotation = bone->rotation();
  _isGlancing = true;
  // The target travels as a Ref because it may be destroyed during the first wait.
  engine::StartRoutine(this, StartLook(engine::Ref<engine::Transform>(target), _restRotation));
}

engine::Routine LookTowards::StartLook(engine::Ref<engine::Transform> objectToLook, engine::Quat restRotation) {
  // If glance 1 is waiting when glance 2 starts, the counter becomes 2 and glance 1 sees 1 != 2 at
  // its next check.
  const int glance = ++_latestGlance;
  auto superseded = [this, glance] { return glance != _latestGlance; };
  // A running animation could overwrite the rotation set on the bone.
  if (engine::AnimationPlayer* a = animator.get()) a->SetEnabled(false);
  co_await _pointOne;

  engine::Transform* bone = affectedBone.get();
  if (!bone || superseded()) co_return;
  if (engine::Transform* target = objectToLook.get())
    engine::Tweens::LookAt(bone, target->position(), kTurnSeconds, engine::AxisConstraint::None, engine::Vec3::Up());
  // This wait starts together with the turn, so the turn takes 0.1 s of it and about 0.4 s remains
  // as the hold.
  co_await _pointFive;

  bone = affectedBone.get();
  if (!bone || superseded()) co_return;
  engine::Quat from = bone->rotation();
  for (float elapsed = 0; elapsed < kReturnSeconds;) {
    elapsed += engine::Time::deltaTime;
    // The clamp stops a long frame from overshooting: steps of 0.04 s give 0.4, 0.8 and then 1.0
    // instead of 1.2.
    bone->SetRotation(engine::Quat::Slerp(from, restRotation, std::min(elapsed / kReturnSeconds, 1.0f)));
    co_await engine::NextFrame();
    bone = affectedBone.get();
    if (!bone || superseded()) co_return;
  }
  bone->SetRotation(restRotation);
  _isGlancing = false;
  if (engine::AnimationPlayer* a = animator.get()) a->SetEnabled(true);
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::LookTowards;

SMK_REGISTER(LookTowards, "Torvik.Smackaroo.Scripts.Components.LookTowards") {
  SMK_FIELD(useSeparateTransform);
  SMK_FIELD(affectedBone);
  SMK_FIELD(animator);
}
