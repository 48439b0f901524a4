#pragma once
// Levels made for the weapons that seize and drag (web shooter, whip, magic wand).
#include "tools/level_author/Authoring.h"

namespace smk::tools::authoring {

// Characters in pairs at one depth, so a body dragged sideways swings into its neighbour;
// one more waits on a raised block at the back.
void RopeSwing(LevelBuilder& l);
// A stage with props to seize and fling: crates on a table, bottles beside the characters and a
// sack hanging on a rope that comes loose when the sack is seized.
void RopeProps(LevelBuilder& l);

}  // namespace smk::tools::authoring
