/*
 * Eases a look-at weight frame by frame and hands it, with the target's position, to the animation
 * player in the IK pass. OnFrame computes the weight and OnIKPass applies it, so the two share
 * only the fields. The bound operations change just the target and the flags.
 */
#include "characters/HeadRotator.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Torvik::Smackaroo::Scripts::Components {

// Turns the IK on whatever value ikActive had in the template.
void HeadRotator::OnFirstFrame() {
  animator = GetComponent<engine::AnimationPlayer>();
  _animateFlag = true;
  ikActive = true;
}

void HeadRotator::OnFrame() {
  if (!_animateFlag) return;
  float target = ikActive ? 1.0f : 0.0f;
  // At 0.02 s a frame the weight goes from 0 to 0.02, then to 0.0396. The cap at 1 keeps a frame
  // longer than a second from overshooting the target.
  lookAtWeight += (target - lookAtWeight) * std::min(1.0f, engine::Time::deltaTime);
}

void HeadRotator::OnIKPass(int) {
  engine::AnimationPlayer* a = animator.get();
  engine::Transform* target = lookAtObject.get();
  if (!a || !target) return;
  a->SetLookAtWeight(lookAtWeight);
  a->SetLookAtPosition(target->position());
}

void HeadRotator::AnimateViaIK(bool flag) {
  _animateFlag = true;
  ikActive = flag;
  // With the target dropped, OnIKPass passes nothing more on, though lookAtWeight still falls
  // towards 0.
  if (!flag) lookAtObject = nullptr;
}

void HeadRotator::SetObjectNull() { lookAtObject = nullptr; }

void HeadRotator::SetLookAtObject(engine::Transform* ob) { lookAtObject = ob; }

void HeadRotator::CompleteAnimationViaIK(float wait) { engine::StartRoutine(this, CompleteAfter(wait)); }

// Keeps the look-at on for `wait` seconds, then drops whatever target is set by that time, even
// one set during the wait.
engine::Routine HeadRotator::CompleteAfter(float wait) {
  _animateFlag = true;
  ikActive = true;
  co_await engine::WaitForSeconds(wait);
  lookAtObject = nullptr;
  _animateFlag = true;
  ikActive = false;
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::HeadRotator;

SMK_REGISTER(HeadRotator, "Torvik.Smackaroo.Scripts.Components.HeadRotator") {
  SMK_FIELD(lookAtObject);
  SMK_FIELD(ikActive);
  SMK_FIELD(lookAtWeight);
  SMK_METHOD(AnimateViaIK);
  SMK_METHOD(SetObjectNull);
  SMK_METHOD(SetLookAtObject);
  SMK_METHOD(CompleteAnimationViaIK);
}
