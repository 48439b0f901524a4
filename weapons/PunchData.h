#pragma once
// One reward of PunchSpawner: the picture shown for the weapon and the weapon item's template.
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"

namespace Torvik::Smackaroo::Scripts::Components {

struct PunchData {
  SMK_RECORD(PunchData)
  engine::Ref<engine::Texture> sprite;
  // The weapon item's template. Its item component (with the weapon it names) comes with the
  // weapon shop; until then nothing is made from it.
  engine::Ref<engine::SceneObject> punchItemPrefab;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
