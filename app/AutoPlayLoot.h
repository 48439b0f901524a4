#pragma once
// The automatic player and the loot box: a level that carries one shows it, and every other
// box met is punched open as a person would (the finger presses on the crate, holds a moment and
// lifts); the others are left alone, so that their weapon is handed out at the level's end.
// Each box met is logged ("AutoPlayLoot: ...").
#include "core/ControllerBase.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace smackaroo {

class AutoPlayLoot {
 public:
  // Asked by the automatic player whenever it is free to start a round; true while the loot
  // box wants the finger (the player then waits). `aimFloor`: the lowest screen y to press.
  static bool WantsTheFinger(Torvik::Smackaroo::Scripts::Systems::Controllers::ControllerBase* controller,
                             engine::Camera* cam, engine::SceneObject* level, bool levelOver, bool settled,
                             float aimFloor);
};

}  // namespace smackaroo
