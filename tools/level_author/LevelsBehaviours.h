#pragma once
// Levels built round the small wiring behaviours: gates that turn, a crane that steps its load,
// a hoist that drops a crate on a stack that topples, a relay of signal posts, a conveyor with
// scrolling textures and a label riding a cart, and an arcade with a prize behind its frame on
// the screen and a button that promotes another game, and a lawn of marker pegs and boards that
// always fly the same way, and a toy shop of soft toys for the beams.
#include "tools/level_author/Authoring.h"

namespace smk::tools::authoring {

void BehBarnDoor(LevelBuilder& l);
void BehCrane(LevelBuilder& l);
void BehWarehouse(LevelBuilder& l);
void BehRelay(LevelBuilder& l);
void BehConveyor(LevelBuilder& l);
void BehArcade(LevelBuilder& l);
void BehLawn(LevelBuilder& l);
void BehToyShop(LevelBuilder& l);

}  // namespace smk::tools::authoring
