#pragma once
// The level object that hands out the next weapon of the reward sequence.
//
// When it starts it reads the level count N and the stored "UsedInLevel" + N: a 1 there means
// this level count already gave its reward, so the spawner hides (its object is switched off).
// It hides too once every reward was handed out (the stored reward index CurPunchSpawningIndex
// is not below the number of entries).
//
// Making the weapon item and granting an uncollected reward at LevelDone need the weapon item
// and the loot box of the shop; they are not part of this class yet.
#include <vector>

#include "engine/core/Component.h"
#include "weapons/PunchData.h"

namespace Torvik::Smackaroo::Scripts::Components {

class PunchSpawner : public engine::Behaviour {
  SMK_CLASS(PunchSpawner, engine::Behaviour)
 public:
  static constexpr const char* UsedInLevelKey = "UsedInLevel";

  std::vector<PunchData> punchSpawningData;
  bool _isSpawned = false;
  bool _isUsed = false;

  void OnFirstFrame() override;

  // "UsedInLevel" followed by the level count in decimal.
  static std::string UsedKey(int levelCount) { return UsedInLevelKey + std::to_string(levelCount); }
};

}  // namespace Torvik::Smackaroo::Scripts::Components
