#pragma once
// A bystander or prop that glances at each character that goes down (HitReceive, while
// enabled): with its animation off, 0.1 s after the event the bone turns towards the fallen
// character over 0.1 s, holds for 0.5 s, blends back to the rotation it had over 0.1 s, and
// the animation resumes. Every event starts its own glance. A take-down during a glance starts a
// new one that takes over: the earlier glance stops turning the bone, and the latest one, when
// it ends, brings the bone back to the rotation it had before the first glance began.
#include "engine/animation/AnimationPlayer.h"
#include "engine/routines/Routine.h"

namespace Torvik::Smackaroo::Scripts::Components {

class LookTowards : public engine::Behaviour {
  SMK_CLASS(LookTowards, engine::Behaviour)
 public:
  LookTowards();

  bool useSeparateTransform = false;
  engine::Ref<engine::Transform> affectedBone;  // its own node unless useSeparateTransform
  engine::Ref<engine::AnimationPlayer> animator;
  engine::WaitForSeconds _pointOne, _pointFive;
  // The bone's rotation before the glances now under way; the latest glance's number.
  engine::Quat _restRotation;
  bool _isGlancing = false;
  int _latestGlance = 0;

  static constexpr float kTurnSeconds = 0.1f;
  static constexpr float kReturnSeconds = 0.1f;

  void OnEnabled() override;
  void OnFirstFrame() override;
  void OnDisabled() override;

  void LookTowardsTheTarget(engine::Transform* target);
  engine::Routine StartLook(engine::Ref<engine::Transform> objectToLook, engine::Quat restRotation);
};

}  // namespace Torvik::Smackaroo::Scripts::Components
