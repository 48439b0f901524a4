#pragma once
// How the automatic player plays the weapons that seize and drag (web shooter, whip, magic
// wand): once a press has seized a body part, the finger drags it over the other standing
// character nearest to it in the world (the drag keeps the body's depth, so one at about the
// same depth is the one it can reach and knock down) and lifts there, which flings the held
// one; with nobody else left it swings the body upwards and lets go.
#include <vector>

#include "core/ControllerBase.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace smackaroo {

struct RopeDrag {
  bool active = false;
  engine::Vec2 from;
  engine::Vec2 to;
  float seconds = 0;  // how long the drag takes before the finger lifts

  // Whether `c` is a weapon that seizes and drags.
  static bool Handles(Torvik::Smackaroo::Scripts::Systems::Controllers::ControllerBase* c);
  // A drag from `pressed` towards the screen point of the one of `others` (world points)
  // nearest to `held`, kept inside the camera's picture and above `floor`.
  static RopeDrag Plan(const engine::Camera* cam, engine::Vec2 pressed, engine::Vec3 held,
                       const std::vector<engine::Vec3>& others, float floor);
  // Where the finger is `elapsed` seconds into the drag (eased, so the swing speeds up at first).
  engine::Vec2 At(float elapsed) const;
  bool Done(float elapsed) const { return elapsed >= seconds; }
};

}  // namespace smackaroo
