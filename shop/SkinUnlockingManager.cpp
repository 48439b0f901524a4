#include "shop/SkinUnlockingManager.h"

#include "characters/Skin.h"
#include "engine/core/Log.h"

namespace Torvik::Smackaroo::Scripts::Managers {

void SkinUnlockingManager::OnCreated() {
  Instance = this;
  BuildSkinPropsLookup();
}

void SkinUnlockingManager::BuildSkinPropsLookup() {
  _skinPropsLookup.clear();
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
