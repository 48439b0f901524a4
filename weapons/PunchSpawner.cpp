#include "weapons/PunchSpawner.h"

#include "core/PrefsData.h"
#include "engine/store/Store.h"

namespace Torvik::Smackaroo::Scripts::Components {

using Helpers::PrefsData;

void PunchSpawner::OnFirstFrame() {
  const int level = PrefsData::GetLevelCount;
  _isUsed = engine::Store::GetInt(UsedKey(level), 0) == 1;
  const bool allGiven = PrefsData::GetCurPunchSpawningIndex >= static_cast<int>(punchSpawningData.size());
  if (_isUsed || allGiven) sceneObject()->SetActive(false);
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using namespace Torvik::Smackaroo::Scripts::Components;
SMK_REGISTER(PunchData, "Torvik.Smackaroo.Scripts.Components.PunchData") {
  SMK_FIELD(sprite);
  SMK_FIELD(punchItemPrefab);
}
SMK_REGISTER(PunchSpawner, "Torvik.Smackaroo.Scripts.Components.PunchSpawner") {
  SMK_FIELD(punchSpawningData);
  SMK_FIELD(_isSpawned);
  SMK_FIELD(_isUsed);
}
