/*
 * Keeps a weapon's ad count and unlock flag in the key/value store under keys built from uniqueId;
 * the asset's other fields stay plain data. A change to adCounter alone persists nothing until
 * SaveTheData runs.
 */
#include "core/PunchScriptable.h"

#include "engine/store/Store.h"

namespace Torvik::Smackaroo::Scripts::ScriptableData {

void PunchScriptable::FetchTheData() { adCounter = engine::Store::GetInt(AdCounterKey(), adCounter); }
void PunchScriptable::SaveTheData() { engine::Store::SetInt(AdCounterKey(), adCounter); }
void PunchScriptable::UnlockAndSave() { engine::Store::SetInt(uniqueId, 1); }
bool PunchScriptable::IsUnlocked(int levelCount) const {
  // The comparison is strict: with levelToUnlockAfter 5, a level count of 5 is still locked and 6
  // is unlocked.
  return engine::Store::GetInt(uniqueId, 0) == 1 || (!isPremium && levelCount > levelToUnlockAfter);
}

}  // namespace Torvik::Smackaroo::Scripts::ScriptableData

using Torvik::Smackaroo::Scripts::ScriptableData::PunchScriptable;

SMK_REGISTER(PunchScriptable, "Torvik.Smackaroo.Scripts.ScriptableData.PunchScriptable") {
  SMK_FIELD(punchType);
  SMK_FIELD(isPremium);
  SMK_FIELD(levelToUnlockAfter);
  SMK_FIELD(adsToWatch);
  SMK_FIELD(adCounter);
  SMK_FIELD(renderPath);
  SMK_FIELD(gradientColor);
  SMK_FIELD(particlesColor);
  SMK_FIELD(uniqueId);
}
