#pragma once
// Every skin's props (one settings asset); the skin lookup of SkinUnlockingManager is built from it.
#include <vector>

#include "characters/SkinsProps.h"
#include "engine/core/Asset.h"

namespace Torvik::Smackaroo::Scripts::ScriptableData {

class SkinsPropsData : public engine::DataAsset {
  SMK_CLASS(SkinsPropsData, engine::DataAsset)
 public:
  std::vector<SkinsProps> skinsPropsArray;
};

}  // namespace Torvik::Smackaroo::Scripts::ScriptableData
