#pragma once
// The level-list record: level names in order. Parsed from the JSON text
// {"levelSequenceData": ["Level_01", ...]}.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace Torvik::Smackaroo::Scripts::ScriptableData {

struct LevelData {
  SMK_RECORD(LevelData)
  std::vector<std::string> levelSequenceData;
};

}  // namespace Torvik::Smackaroo::Scripts::ScriptableData
