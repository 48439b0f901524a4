#pragma once
// GameState: the level state carried by GameEvents::GameActionEvent.
// Member names are data: store keys and analytics names are built from them.
#include "engine/core/Reflection.h"

namespace Torvik::Smackaroo::Scripts::Enums {

enum class GameState : int {
  LevelStart = 0,
  LevelComplete = 1,
  LevelDone = 2,
};
SMK_ENUM(GameState, "Torvik.Smackaroo.Scripts.Enums.GameState", LevelStart, LevelComplete, LevelDone)

}  // namespace Torvik::Smackaroo::Scripts::Enums
