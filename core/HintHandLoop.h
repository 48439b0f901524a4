#pragma once
// Moves the hint hand through a press-and-release loop: down onto the screen (a little
// smaller, as a finger pressing), a short hold, back up, a pause. Real time, so it plays the
// same whatever the game's time scale.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Torvik::Smackaroo::Scripts::Ui {

class HintHandLoop : public engine::Behaviour {
  SMK_CLASS(HintHandLoop, engine::Behaviour)
 public:
  float period = 1.4f;   // seconds per loop
  float travel = 36;     // canvas units the hand moves down when it presses
  float pressedScale = 0.86f;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  engine::Vec2 _rest;
  float _t = 0;
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
