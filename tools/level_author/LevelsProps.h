#pragma once
// Levels dressed with the pre-cut prop templates (Props/...): barrels, glass, ice, balloons,
// the loot-box crate, slapping and counting gadgets, a roller and a filling pipe.
#include "tools/level_author/Authoring.h"

namespace smk::tools::authoring {

void PropsBarrels(LevelBuilder& l);
void PropsGlass(LevelBuilder& l);
void PropsIce(LevelBuilder& l);
void PropsBalloons(LevelBuilder& l);
void PropsSlaps(LevelBuilder& l);
void PropsWorkshop(LevelBuilder& l);

}  // namespace smk::tools::authoring
