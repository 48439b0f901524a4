#pragma once
// The unlock record of one skin (one asset per skin). Shared and never written back: the
// unlocked flag lives in the key/value store under `uniqueId`.
#include <string>

#include "core/SkinType.h"
#include "engine/core/Asset.h"

namespace Torvik::Smackaroo::Scripts::ScriptableData {

class SkinsData : public engine::DataAsset {
  SMK_CLASS(SkinsData, engine::DataAsset)
 public:
  Enums::SkinType skinType = Enums::SkinType::Simple;
  int levelToUnlockAfter = 0;
  std::string uniqueId;

  // Stores 1 under uniqueId.
  void UnlockAndSave();
};

}  // namespace Torvik::Smackaroo::Scripts::ScriptableData
