/*
 * Hands out skins in array order as levels complete, and answers which props belong to a skin
 * type. The two jobs share no state: unlocking follows the stored sequence position, while the
 * props come from a map built once from skinsPropsData.
 */
#include "shop/SkinUnlockingManager.h"

#include "characters/Skin.h"
#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"

namespace Torvik::Smackaroo::Scripts::Managers {

void SkinUnlockingManager::OnCreated() {
  Instance = this;
  BuildSkinPropsLookup();
}

void SkinUnlockingManager::OnEnabled() { GameEvents::GameActionEvent.Listen(this, &SkinUnlockingManager::CheckForSkinsUnlocking); }
void SkinUnlockingManager::OnDisabled() { GameEvents::GameActionEvent.Remove(this, &SkinUnlockingManager::CheckForSkinsUnlocking); }

void SkinUnlockingManager::CheckForSkinsUnlocking(Enums::GameState state) {
  using Helpers::PrefsData;
  if (state != Enums::GameState::LevelComplete) return;
  int i = PrefsData::GetCurSkinSpawningIndex;
  // Once the last skin is handed out the position equals the array size, and later level
  // completions stop here.
  if (i < 0 || i >= static_cast<int>(skinsData.size())) return;
  ScriptableData::SkinsData* data = skinsData[static_cast<size_t>(i)].get();
  if (!data) return;
  // At most one skin opens per completed level. With unlock levels 3 and 6, completing at count 3
  // sends the first and moves the position to 1; the second then waits for count 6.
  if (PrefsData::GetLevelCount != data->levelToUnlockAfter) return;
  engine::Log::Info("Unlocked " + engine::EnumName(data->skinType) + " at level " + std::to_string(data->levelToUnlockAfter), this);
  GameEvents::UnlockSkinEvent.Send(data->skinType);
  PrefsData::GetCurSkinSpawningIndex = i + 1;
}

void SkinUnlockingManager::BuildSkinPropsLookup() {
  _skinPropsLookup.clear();
  // Set before the data check, so missing data gives an empty lookup that GetPropsForSkin does not
  // rebuild on each call.
  _built = true;
  ScriptableData::SkinsPropsData* data = skinsPropsData.get();
  if (!data) return;
  for (const ScriptableData::SkinsProps& record : data->skinsPropsArray) {
    if (_skinPropsLookup.count(record.skinType)) {
      engine::Log::Warning("Duplicate SkinType found in SkinsPropsData: " +
                               std::string(engine::EnumInfoOf<SkinType>().NameOf(static_cast<int64_t>(record.skinType))),
                           this);
      continue;
    }
    _skinPropsLookup[record.skinType] = record.props;
  }
}

std::vector<Components::Skin*> SkinUnlockingManager::GetPropsForSkin(SkinType type) {
  if (!_built) BuildSkinPropsLookup();
  std::vector<Skin*> out;
  // Uses find because operator[] would add an empty entry for an unknown type.
  auto it = _skinPropsLookup.find(type);
  if (it == _skinPropsLookup.end()) return out;
  for (const auto& ref : it->second) out.push_back(ref.get());
  return out;
}

}  // namespace Torvik::Smackaroo::Scripts::Managers

using Torvik::Smackaroo::Scripts::Managers::SkinUnlockingManager;

SMK_REGISTER(SkinUnlockingManager, "Torvik.Smackaroo.Scripts.Managers.SkinUnlockingManager") {
  SMK_ARRAY(skinsData);
  SMK_FIELD(skinsPropsData);
}
