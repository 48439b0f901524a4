#pragma once
// SetMe() (bound in templates) sets the animation bool "CannotRotate": the roller stops.
#include "engine/animation/AnimationPlayer.h"
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions {

class RollerAnimator : public engine::Behaviour {
  SMK_CLASS(RollerAnimator, engine::Behaviour)
 public:
  static inline const std::string CannotRotate = "CannotRotate";

  engine::Ref<engine::AnimationPlayer> animator;

  void SetMe() {
    if (engine::AnimationPlayer* a = animator.get()) a->SetBool(CannotRotate, true);
  }
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions
