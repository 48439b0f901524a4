#pragma once
// A tank that fires: FireTheTank() (bound in the scene) replays the tank's recoil animation,
// shows the fireball and replays its flight, and shakes the camera. A tank placed in a level
// template cannot point at the game scene's camera shake; with `shaker` left empty it takes the
// scene's CameraShake when it fires.
#include "engine/core/Component.h"
#include "engine/tweens/TweenAnimation.h"
#include "weapons/CameraShake.h"

namespace Torvik::Smackaroo::Scripts::Components {

class FireTank : public engine::Behaviour {
  SMK_CLASS(FireTank, engine::Behaviour)
 public:
  engine::Ref<engine::TweenAnimation> anim;
  engine::Ref<engine::TweenAnimation> fireballAnim;
  engine::Ref<CameraShake> shaker;

  void FireTheTank();
};

}  // namespace Torvik::Smackaroo::Scripts::Components
