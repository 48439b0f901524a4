#include "shop/SkinUnlockingManager.h"

#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace Torvik::Smackaroo::Scripts::Managers {

using Helpers::PrefsData;

void SkinUnlockingManager::OnCreated() { Instance = this; }
void SkinUnlockingManager::OnEnabled() { GameEvents::GameActionEvent.Listen(this, &SkinUnlockingManager::CheckForSkinsUnlocking); }
void SkinUnlockingManager::OnDisabled() { GameEvents::GameActionEvent.Remove(this, &SkinUnlockingManager::CheckForSkinsUnlocking); }

void SkinUnlockingManager::CheckForSkinsUnlocking(Enums::GameState state) {
  if (state != Enums::GameState::LevelComplete) return;
  int i = PrefsData::GetCurSkinSpawningIndex;
  if (i < 0 || i >= static_cast<int>(skinsData.size())) return;
  ScriptableData::SkinsData* data = skinsData[static_cast<size_t>(i)].get();
  if (!data) return;
  if (PrefsData::GetLevelCount != data->levelToUnlockAfter) return;
  engine::Log::Info("Unlocked " + engine::EnumName(data->skinType) + " at level " + std::to_string(data->levelToUnlockAfter), this);
  GameEvents::UnlockSkinEvent.Send(data->skinType);
  PrefsData::GetCurSkinSpawningIndex = i + 1;
}

}  // namespace Torvik::Smackaroo::Scripts::Managers

using Torvik::Smackaroo::Scripts::Managers::SkinUnlockingManager;
SMK_REGISTER(SkinUnlockingManager, "Torvik.Smackaroo.Scripts.Managers.SkinUnlockingManager") { SMK_ARRAY(skinsData); }
