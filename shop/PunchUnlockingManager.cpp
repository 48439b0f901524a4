/*
 * On each LevelComplete state, compares the level count with the unlock level of a single weapon
 * and announces at most one unlock. The position in the sequence is kept in PrefsData, not in this
 * component.
 */
#include "shop/PunchUnlockingManager.h"

#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace Torvik::Smackaroo::Scripts::Managers {

using Helpers::PrefsData;

void PunchUnlockingManager::OnEnabled() { GameEvents::GameActionEvent.Listen(this, &PunchUnlockingManager::CheckForPunchUnlocking); }
void PunchUnlockingManager::OnDisabled() { GameEvents::GameActionEvent.Remove(this, &PunchUnlockingManager::CheckForPunchUnlocking); }

void PunchUnlockingManager::CheckForPunchUnlocking(Enums::GameState state) {
  if (state != Enums::GameState::LevelComplete) return;
  int i = PrefsData::GetCurPunchSpawningIndex;
  if (i < 0 || i >= static_cast<int>(punchesData.size())) return;
  ScriptableData::PunchScriptable* data = punchesData[static_cast<size_t>(i)].get();
  if (!data || data->isPremium) return;
  // Equality, not a threshold: with an unlock level of 5, a count of 5 unlocks, while 4 or 6
  // leaves the position where it is.
  if (PrefsData::GetLevelCount != data->levelToUnlockAfter) return;
  engine::Log::Info("Unlocked " + engine::EnumName(data->punchType) + " at level " + std::to_string(data->levelToUnlockAfter), this);
  GameEvents::UnlockPunchEvent.Send(data->punchType);
  // After the last weapon this equals the array size, and the range check above then ends each
  // later call.
  PrefsData::GetCurPunchSpawningIndex = i + 1;
}

}  // namespace Torvik::Smackaroo::Scripts::Managers

using Torvik::Smackaroo::Scripts::Managers::PunchUnlockingManager;
SMK_REGISTER(PunchUnlockingManager, "Torvik.Smackaroo.Scripts.Managers.PunchUnlockingManager") { SMK_ARRAY(punchesData); }
