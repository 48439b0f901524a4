/*
 * Hands out a reward along one of two paths: the loot box makes a pickup item, or LevelDone grants
 * the weapon straight through events. Both ask NextRewardIndex for the entry and end in MarkGiven,
 * which sets _isUsed and so shuts the LevelDone path. The stored index and the per-level mark
 * carry the progress from one level to the next.
 */
#include "weapons/PunchSpawner.h"

#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "core/PunchScriptable.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/store/Store.h"

namespace Torvik::Smackaroo::Scripts::Components {

using Helpers::PrefsData;
using Managers::GameEvents;

void PunchSpawner::OnEnabled() { GameEvents::GameActionEvent.Listen(this, &PunchSpawner::HideBasedOnState); }

void PunchSpawner::OnDisabled() { GameEvents::GameActionEvent.Remove(this, &PunchSpawner::HideBasedOnState); }

void PunchSpawner::OnFirstFrame() {
  const int level = PrefsData::GetLevelCount;
  _isUsed = engine::Store::GetInt(UsedKey(level), 0) == 1;
  const bool allGiven = NextRewardIndex() >= static_cast<int>(punchSpawningData.size());
  if (_isUsed || allGiven) sceneObject()->SetActive(false);
}

// An entry with no template, or whose data asset does not load, counts as not owned, so the search
// stops at it.
bool PunchSpawner::IsOwned(const PunchData& entry) {
  const Systems::PunchItem* prefab = entry.punchItemPrefab.get();
  if (!prefab) return false;
  const auto* data = engine::Resources::Load<ScriptableData::PunchScriptable>(
      "Data/Punch_" + engine::EnumName(prefab->typeOfPunch));
  return data && data->IsUnlocked(PrefsData::GetLevelCount);
}

// With three entries, stored index 1 and entry 1 owned, this gives 2; with entry 2 owned as well
// it gives 3. A stored index past the end comes back unchanged, so callers must test with >=, not
// ==.
int PunchSpawner::NextRewardIndex() const {
  const int n = static_cast<int>(punchSpawningData.size());
  int i = PrefsData::GetCurPunchSpawningIndex;
  // A negative index counts as nothing left; it must not reach the cast to size_t below.
  if (i < 0) return n;
  while (i < n && IsOwned(punchSpawningData[static_cast<size_t>(i)])) ++i;
  return i;
}

void PunchSpawner::SpawnPunchBasedOnLevel() {
  if (_isSpawned) return;
  const int i = NextRewardIndex();
  if (i >= static_cast<int>(punchSpawningData.size())) return;
  const PunchData& entry = punchSpawningData[static_cast<size_t>(i)];
  const Systems::PunchItem* prefab = entry.punchItemPrefab.get();
  engine::Transform* at = lootBoxSystem ? lootBoxSystem->GetSpawningPos() : nullptr;
  if (!prefab || !at) {
    // Nothing is handed out here, so the reward stays for LevelDone.
    engine::Log::Warning("PunchSpawner: reward " + std::to_string(i) + " has no " +
                         (prefab ? "loot box spawning point" : "weapon item template") + "; nothing spawned");
    return;
  }
  Systems::PunchItem* item = engine::Instantiate(prefab, at->position(), engine::Quat::Identity());
  if (!item) return;
  _curPunchItem = item;
  item->myTextureToUse = entry.sprite;
  item->transform()->SetParent(nullptr, true);
  // Set only once the copy exists: after the earlier returns LevelDone can still grant the reward.
  _isSpawned = true;
  MarkGiven(i);
}

void PunchSpawner::HideBasedOnState(Enums::GameState state) {
  if (state != Enums::GameState::LevelDone || _isSpawned || _isUsed) return;
  const int i = NextRewardIndex();
  if (i >= static_cast<int>(punchSpawningData.size())) return;
  const PunchData& entry = punchSpawningData[static_cast<size_t>(i)];
  if (const Systems::PunchItem* prefab = entry.punchItemPrefab.get())
    GameEvents::UnlockPunchEvent.Send(prefab->typeOfPunch);
  GameEvents::LootBoxOpenEvent.Send(lootBoxSystem ? lootBoxSystem->GetSpawningPos() : nullptr, entry.sprite.get());
  MarkGiven(i);
}

// Counts on from the entry given, not from the stored index: with 1 stored and entry 2 given, 3 is
// stored, which passes the owned entry 1 too.
void PunchSpawner::MarkGiven(int index) {
  PrefsData::GetCurPunchSpawningIndex = index + 1;
  _isUsed = true;
  engine::Store::SetInt(UsedKey(PrefsData::GetLevelCount), 1);
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using namespace Torvik::Smackaroo::Scripts::Components;
SMK_REGISTER(PunchData, "Torvik.Smackaroo.Scripts.Components.PunchData") {
  SMK_FIELD(sprite);
  SMK_FIELD(punchItemPrefab);
}
SMK_REGISTER(PunchSpawner, "Torvik.Smackaroo.Scripts.Components.PunchSpawner") {
  SMK_FIELD(punchSpawningData);
  SMK_FIELD(lootBoxSystem);
  SMK_FIELD(_isSpawned);
  SMK_FIELD(_isUsed);
  SMK_FIELD(_curPunchItem);
  SMK_METHOD(SpawnPunchBasedOnLevel);
}
