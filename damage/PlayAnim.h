#pragma once
// PlayTheSplineAnim() (bound in templates) plays a path animation.
#include "engine/core/SceneObject.h"
#include "engine/tweens/TweenAnimation.h"

namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions {

class PlayAnim : public engine::Behaviour {
  SMK_CLASS(PlayAnim, engine::Behaviour)
 public:
  engine::Ref<engine::PathTween> path;

  void PlayTheSplineAnim() {
    if (engine::PathTween* p = path.get()) p->Play();
  }
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions
