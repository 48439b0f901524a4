#pragma once
// The game's levels, in sequence order.
#include <string>
#include <vector>

#include "tools/level_author/Authoring.h"

namespace smk::tools::authoring {

inline const std::string kCharacterTemplate = "Characters/Alien";
inline const std::string kPlaceholderTemplate = "Characters/PlaceholderFigure";

struct LevelEntry {
  std::string name;
  bool mature = false;  // played only while mature levels are switched on
  void (*build)(LevelBuilder&) = nullptr;
};

// Every level, in the order the game plays them.
const std::vector<LevelEntry>& AllLevels();

}  // namespace smk::tools::authoring
