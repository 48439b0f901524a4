#pragma once
// Levels in which something brings standing characters onto spike strips: tags that follow a
// knocked or swung body and move whoever they touch, and magnets that drag the bodies that are
// down.
#include "tools/level_author/Authoring.h"

namespace smk::tools::authoring {

void SpikesMagnet(LevelBuilder& l);
void SpikesLanterns(LevelBuilder& l);

}  // namespace smk::tools::authoring
