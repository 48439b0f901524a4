/*
 * Keeps a list entry's lock icon, level label and outline in step with its weapon's data and with
 * the shop events. Creation loads the data and works out the lock state; while the entry is
 * enabled, an event naming its weapon unlocks it, and the selection of another weapon drops its
 * outline.
 */
#include "shop/PunchScrollItem.h"

#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "engine/ui/RectTransform.h"

namespace Torvik::Smackaroo::Scripts::Systems {

using Managers::GameEvents;
using UnlockByType = void (PunchScrollItem::*)(Enums::PunchType);

void PunchScrollItem::OnCreated() {
  if (ScriptableData::PunchScriptable* data = punchData.get()) {
    // Fetched first, because the lock rule on the next line uses the stored flag.
    data->FetchTheData();
    _isUnlocked = data->IsUnlocked(Helpers::PrefsData::GetLevelCount);
    if (!data->isPremium && unlockingLvlText) unlockingLvlText->SetText("lvl " + std::to_string(data->levelToUnlockAfter));
  }
  // Has to follow the data's answer, which would otherwise overwrite it; it also opens a default
  // entry that has no data.
  if (setAsDefault) _isUnlocked = true;
  if (outlineObject) outlineObject->SetActive(false);
  ShowLocked(!_isUnlocked);
  _myRect = engine::SceneObject::Cast<engine::RectTransform>(transform());
}

void PunchScrollItem::OnEnabled() {
  // UnlockThePunch is overloaded, so the cast picks the handler that takes a type; OnDisabled must
  // name the same one.
  GameEvents::UnlockPunchEvent.Listen(this, static_cast<UnlockByType>(&PunchScrollItem::UnlockThePunch));
  GameEvents::SelectPunchEvent.Listen(this, &PunchScrollItem::PunchSelected);
}

void PunchScrollItem::OnDisabled() {
  GameEvents::UnlockPunchEvent.Remove(this, static_cast<UnlockByType>(&PunchScrollItem::UnlockThePunch));
  GameEvents::SelectPunchEvent.Remove(this, &PunchScrollItem::PunchSelected);
}

void PunchScrollItem::ShowLocked(bool locked) {
  if (lockIcon) lockIcon->SetActive(locked);
  if (unlockingLvlText) unlockingLvlText->sceneObject()->SetActive(locked);
}

void PunchScrollItem::SetActive(bool show) {
  if (outlineObject) outlineObject->SetActive(show);
}

void PunchScrollItem::UnlockThePunch(PunchType type) {
  if (type == punchType) UnlockThePunch();
}

void PunchScrollItem::UnlockThePunch() {
  if (punchData) punchData->UnlockAndSave();
  _isUnlocked = true;
  ShowLocked(false);
}

// Only ever clears the outline, so the code that selects a weapon must call SetActive(true) on the
// chosen entry itself.
void PunchScrollItem::PunchSelected(int, PunchType type) {
  if (type != punchType && outlineObject) outlineObject->SetActive(false);
}

}  // namespace Torvik::Smackaroo::Scripts::Systems

using Torvik::Smackaroo::Scripts::Systems::PunchScrollItem;
SMK_REGISTER(PunchScrollItem, "Torvik.Smackaroo.Scripts.Systems.PunchScrollItem") {
  SMK_FIELD(punchType);
  SMK_FIELD(punchData);
  SMK_FIELD(lockIcon);
  SMK_FIELD(outlineObject);
  SMK_FIELD(setAsDefault);
  SMK_FIELD(unlockingLvlText);
}
