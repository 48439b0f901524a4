#pragma once
// Levels made for the freezer and the acid hand.
#include "tools/level_author/Authoring.h"

namespace smk::tools::authoring {

// A frosty yard: characters side by side and in rows, bottles to sweep the beam over.
void HandsFreezeYard(LevelBuilder& l);
// An acid lab: characters among crates and bottles, and a fire tank that fires when the level
// is complete.
void HandsAcidLab(LevelBuilder& l);

}  // namespace smk::tools::authoring
