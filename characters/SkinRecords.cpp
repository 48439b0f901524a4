// Member table of the skin unlock record.
#include "characters/SkinsData.h"
#include "engine/store/Store.h"

namespace Torvik::Smackaroo::Scripts::ScriptableData {

void SkinsData::UnlockAndSave() { engine::Store::SetInt(uniqueId, 1); }

}  // namespace Torvik::Smackaroo::Scripts::ScriptableData

using Torvik::Smackaroo::Scripts::ScriptableData::SkinsData;

SMK_REGISTER(SkinsData, "Torvik.Smackaroo.Scripts.ScriptableData.SkinsData") {
  SMK_FIELD(skinType);
  SMK_FIELD(levelToUnlockAfter);
  SMK_FIELD(uniqueId);
  SMK_METHOD(UnlockAndSave);
}
