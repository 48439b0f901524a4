#pragma once
// The loot box a level may carry: a crate that, broken open, hands out the next weapon of the
// reward sequence as a pickup (or grants it at the level's end when nobody opened it).
#include "tools/level_author/Authoring.h"

namespace smk::tools::authoring {

// Places the loot box standing at `at` (level space), turned `yaw` degrees.
engine::SceneObject* LootBox(LevelBuilder& l, engine::Vec3 at, float yaw = 0);

}  // namespace smk::tools::authoring
