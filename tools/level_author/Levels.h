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
  // The weapons (PunchType names) the level is made for, the first the one it is played with
  // first; the author refuses a level one of them cannot finish.
  std::vector<std::string> weapons = {"Simple"};
  std::string idea;  // the level in one line (docs/levels.md)
};

// Every level, in the order the game plays them.
const std::vector<LevelEntry>& AllLevels();

// What the author does to one level: builds it from its code, dresses its crowd and runs the
// finishing checks for its weapons (throws AuthoringError when the level is refused). Returns the
// number of characters to take down.
int AuthorLevel(const LevelEntry& entry, LevelBuilder& level);

}  // namespace smk::tools::authoring
