#pragma once
// Levels made for the bow, slingshot, knives and cannon: characters at different distances,
// rows one behind the other (a single-target cannon ball takes only the first), props to
// shoot past, and an invisible boundary ("Boundry" layer) that takes away whatever flies off.
#include "tools/level_author/Authoring.h"

namespace smk::tools::authoring {

void Range01(LevelBuilder& l);
void Row01(LevelBuilder& l);
void Yard01(LevelBuilder& l);

}  // namespace smk::tools::authoring
