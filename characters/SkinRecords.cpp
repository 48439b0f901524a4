// Member tables of the skin assets and records.
#include "characters/CharacterSkinData.h"
#include "characters/Skin.h"
#include "characters/SkinAttachmentPoint.h"
#include "characters/SkinsData.h"
#include "characters/SkinsProps.h"
#include "characters/SkinsPropsData.h"
#include "engine/store/Store.h"

namespace Torvik::Smackaroo::Scripts::ScriptableData {

// Repeating the call stores the same 1 again, so unlocking twice does no harm. The id is the whole
// key: two assets sharing a uniqueId would share one flag, so ids must differ between skins.
void SkinsData::UnlockAndSave() { engine::Store::SetInt(uniqueId, 1); }

}  // namespace Torvik::Smackaroo::Scripts::ScriptableData

using Torvik::Smackaroo::Scripts::Components::CharacterSkinData;
using Torvik::Smackaroo::Scripts::Components::SkinAttachmentPoint;
using Torvik::Smackaroo::Scripts::ScriptableData::SkinsData;
using Torvik::Smackaroo::Scripts::ScriptableData::SkinsProps;
using Torvik::Smackaroo::Scripts::ScriptableData::SkinsPropsData;

SMK_REGISTER(SkinsData, "Torvik.Smackaroo.Scripts.ScriptableData.SkinsData") {
  SMK_FIELD(skinType);
  SMK_FIELD(levelToUnlockAfter);
  SMK_FIELD(uniqueId);
  SMK_METHOD(UnlockAndSave);
}

SMK_REGISTER(SkinsProps, "Torvik.Smackaroo.Scripts.ScriptableData.SkinsProps") {
  SMK_FIELD(skinType);
  // Order carries meaning here: props[2] belongs to the third attachment point, so reordering one
  // list without the other puts props on the wrong bones.
  SMK_ARRAY(props);
}

SMK_REGISTER(SkinsPropsData, "Torvik.Smackaroo.Scripts.ScriptableData.SkinsPropsData") { SMK_ARRAY(skinsPropsArray); }

SMK_REGISTER(SkinAttachmentPoint, "Torvik.Smackaroo.Scripts.Components.SkinAttachmentPoint") {
  SMK_FIELD(parent);
  SMK_FIELD(localPosition);
}

SMK_REGISTER(CharacterSkinData, "Torvik.Smackaroo.Scripts.Components.CharacterSkinData") {
  SMK_FIELD(skinType);
  // Must stay index for index in step with the props list of the same skinType.
  SMK_ARRAY(attachmentPoints);
}
