#pragma once
// A level list held as a data asset. Two exist, the level sequence and the mature-level list;
// the splash fills them from text resources and the game scene reads them. Being assets they
// keep their contents across the scene change.
#include <string>

#include "core/LevelData.h"
#include "engine/core/Asset.h"

namespace Torvik::Smackaroo::Scripts::ScriptableData {

class DataSO : public engine::DataAsset {
  SMK_CLASS(DataSO, engine::DataAsset)
 public:
  LevelData data;

  // Overwrites `data` from JSON text of the form {"levelSequenceData": [names...]}. On bad
  // text nothing changes and `error` (if given) says why.
  bool FromJson(const std::string& text, std::string* error = nullptr);
};

}  // namespace Torvik::Smackaroo::Scripts::ScriptableData
