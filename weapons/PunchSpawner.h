#pragma once
// The level object that hands out the next weapon of the reward sequence, one per level count.
//
// When it starts it reads the level count N and the stored "UsedInLevel" + N: a 1 there means
// this level count already gave its reward, so the spawner hides (its object is switched off).
// It hides too once every reward was handed out (the stored reward index CurPunchSpawningIndex
// is not below the number of entries).
//
// SpawnPunchBasedOnLevel (bound in the level, to the loot box opening) makes the weapon item of
// the current index at the loot box's spawning point; the item reveals itself and unlocks its
// weapon. A reward not collected by LevelDone is granted then, without the item. Either way the
// index moves on and "UsedInLevel" + N is stored as 1.
//
// A weapon the player already owns (bought with ads, or unlocked by its level: the shop's rule,
// PunchScriptable::IsUnlocked of its data asset "Data/Punch_" + its type) is never handed out:
// the reward is the first entry from the stored index on that the player does not own, and
// the index moves past it. With none left the spawner hides as when every reward was given.
#include <string>
#include <vector>

#include "core/GameState.h"
#include "engine/core/Component.h"
#include "weapons/LootBoxSystem.h"
#include "weapons/PunchData.h"

namespace Torvik::Smackaroo::Scripts::Components {

class PunchSpawner : public engine::Behaviour {
  SMK_CLASS(PunchSpawner, engine::Behaviour)
 public:
  static constexpr const char* UsedInLevelKey = "UsedInLevel";

  std::vector<PunchData> punchSpawningData;
  engine::Ref<Systems::LootBoxSystem> lootBoxSystem;
  bool _isSpawned = false;
  bool _isUsed = false;
  engine::Ref<Systems::PunchItem> _curPunchItem;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;

  void SpawnPunchBasedOnLevel();
  void HideBasedOnState(Enums::GameState state);

  // "UsedInLevel" followed by the level count in decimal.
  static std::string UsedKey(int levelCount) { return UsedInLevelKey + std::to_string(levelCount); }
  // The entry to hand out: the first from the stored index whose weapon is not owned (the
  // number of entries when there is none).
  int NextRewardIndex() const;
  static bool IsOwned(const PunchData& entry);

 private:
  // Moves the reward index on and marks this level count as used.
  void MarkGiven(int index);
};

}  // namespace Torvik::Smackaroo::Scripts::Components
