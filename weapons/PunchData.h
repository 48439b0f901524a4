#pragma once
// One reward of PunchSpawner: the picture shown for the weapon and the weapon item's template
// (its typeOfPunch names the weapon).
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "weapons/PunchItem.h"

namespace Torvik::Smackaroo::Scripts::Components {

struct PunchData {
  SMK_RECORD(PunchData)
  engine::Ref<engine::Texture> sprite;
  engine::Ref<Systems::PunchItem> punchItemPrefab;  // template
};

}  // namespace Torvik::Smackaroo::Scripts::Components
