/*
 * Takes a weapon card from locked to owned. Two events can open it: UnlockPunchEvent opens the
 * matching card at once, while RewardReceiveEvent adds one watched ad and opens the card when the
 * weapon's goal is reached, which RewardCompleteEvent then announces. Both paths save through the
 * weapon's data, and _isUnlocked holds the result for the card. The handlers are attached between
 * OnEnabled and OnDisabled, so a disabled card counts no rewards.
 */
#include "shop/PunchShopItem.h"

#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace Torvik::Smackaroo::Scripts::Systems {

using Managers::GameEvents;

void PunchShopItem::OnCreated() {
  ScriptableData::PunchScriptable* data = punchData.get();
  if (data) {
    data->FetchTheData();
    _isUnlocked = data->IsUnlocked(Helpers::PrefsData::GetLevelCount);
    if (!data->isPremium && unlockingLvlText)
      unlockingLvlText->SetText("LVL " + std::to_string(data->levelToUnlockAfter));
  } else {
    engine::Log::Warning("PunchShopItem: no weapon data on " + sceneObject()->name(), this);
  }
  // Applied after the data's answer, so the starting weapon is open even with no data or no stored
  // flag.
  if (setAsDefault) _isUnlocked = true;
  if (tickImg) tickImg->SetActive(false);
  ShowLocked(!_isUnlocked);
  _myRect = engine::SceneObject::Cast<engine::RectTransform>(transform());
}

void PunchShopItem::OnEnabled() {
  GameEvents::UnlockPunchEvent.Listen(this, static_cast<void (PunchShopItem::*)(PunchType)>(&PunchShopItem::UnlockThePunch));
  GameEvents::RewardReceiveEvent.Listen(this, &PunchShopItem::UpdateAdsCounter);
  GameEvents::SelectPunchEvent.Listen(this, &PunchShopItem::PunchSelected);
}

void PunchShopItem::OnDisabled() {
  GameEvents::UnlockPunchEvent.Remove(this, static_cast<void (PunchShopItem::*)(PunchType)>(&PunchShopItem::UnlockThePunch));
  GameEvents::RewardReceiveEvent.Remove(this, &PunchShopItem::UpdateAdsCounter);
  GameEvents::SelectPunchEvent.Remove(this, &PunchShopItem::PunchSelected);
}

void PunchShopItem::ShowLocked(bool locked) {
  if (lockIcon) lockIcon->SetActive(locked);
  if (levelBar) levelBar->SetActive(locked);
  if (unlockingLvlText) unlockingLvlText->sceneObject()->SetActive(locked);
}

void PunchShopItem::SetActive(bool show) {
  if (tickImg) tickImg->SetActive(show);
}

void PunchShopItem::UnlockThePunch(PunchType type) {
  if (type != punchType) return;
  engine::Log::Info("Hi, I am trying to unlock", this);
  UnlockThePunch();
}

void PunchShopItem::UnlockThePunch() {
  if (punchData) punchData->UnlockAndSave();
  _isUnlocked = true;
  ShowLocked(false);
}

void PunchShopItem::UpdateAdsCounter(PunchType type) {
  // Each enabled card hears each reward; the type check keeps the count to the rewarded weapon,
  // and without data there is no counter to raise.
  if (type != punchType || !punchData) return;
  ScriptableData::PunchScriptable* data = punchData.get();
  data->adCounter += 1;
  // Saved before the goal is checked, so a partial count is kept too. With adsToWatch at 3, the
  // first two rewards save 1 and 2 and end here; the third saves 3 and goes on to unlock.
  data->SaveTheData();
  if (data->adCounter >= data->adsToWatch) {
    data->UnlockAndSave();
    _isUnlocked = true;
    _unlockedViaAds = true;
    ShowLocked(false);
    // Sent last, because ScrollableShop::EquipThisItem answers by equipping the weapon without
    // checking its lock.
    GameEvents::RewardCompleteEvent.Send(punchType);
  }
}

void PunchShopItem::PunchSelected(int, PunchType type) {
  if (type != punchType && tickImg) tickImg->SetActive(false);
}

engine::RectTransform* PunchShopItem::MyRectTransform() const { return _myRect.get(); }

std::string PunchShopItem::GetWeaponName() const {
  if (const engine::Text* t = nameText.get(); t && !t->GetText().empty()) return t->GetText();
  return engine::EnumName(punchType);
}

}  // namespace Torvik::Smackaroo::Scripts::Systems

using Torvik::Smackaroo::Scripts::Systems::PunchShopItem;
// The lock state is not among the registered fields; OnCreated works it out from the data and
// setAsDefault.
SMK_REGISTER(PunchShopItem, "Torvik.Smackaroo.Scripts.Systems.PunchShopItem") {
  SMK_FIELD(punchType);
  SMK_FIELD(punchData);
  SMK_FIELD(lockIcon);
  SMK_FIELD(levelBar);
  SMK_FIELD(tickImg);
  SMK_FIELD(setAsDefault);
  SMK_FIELD(unlockingLvlText);
  SMK_FIELD(nameText);
}
