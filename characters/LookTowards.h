#pragma once
// A bystander or prop that glances at each character that goes down (HitReceive, while
// enabled): with its animation off, 0.1 s after the event the bone turns towards the fallen
// character over 0.1 s, holds for 0.5 s, blends back to the rotation it had over 0.1 s, and
// the animation resumes. Every event starts its own glance; overlapping glances each restore
// the rotation they started from.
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

  static constexpr float kTurnSeconds = 0.1f;
  static constexpr float kReturnSeconds = 0.1f;

  void OnEnabled() override;
  void OnFirstFrame() override;
  void OnDisabled() override;

  void LookTowardsTheTarget(engine::Transform* target);
  engine::Routine StartLook(engine::Ref<engine::Transform> objectToLook, engine::Quat restRotation);
};

}  // namespace Torvik::Smackaroo::Scripts::Components
