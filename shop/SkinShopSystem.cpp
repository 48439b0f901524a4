/*
 * Runs the skin grid through the same event handshake as the weapon grid: EquipAt sends a request,
 * TryingToSelectSkin checks the lock and then moves the selection, and SelectSkinEvent announces
 * it. Which card counts as equipped comes from EquippedIndex, where _startIndex overrides the
 * stored index until a skin is equipped. Both equip paths therefore read the old card first, then
 * store the new index and clear the override. An unlock shows the badge at once and starts the
 * card's pulse after a short wait.
 */
#include "shop/SkinShopSystem.h"

#include "core/GameEvents.h"
#include "core/PlayerPrefsHandler.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "sdk/Vibration.h"
#include "shop/ShopReports.h"
#include "shop/ShopSystem.h"

namespace Torvik::Smackaroo::Scripts::Systems {

using Helpers::PrefsData;
using Managers::GameEvents;

void SkinShopSystem::OnEnabled() {
  GameEvents::UnlockSkinEvent.Listen(this, &SkinShopSystem::HighlightTheUnlockedItem);
  GameEvents::SkinRewardCompleteEvent.Listen(this, &SkinShopSystem::EquipThisItem);
  GameEvents::TryingToSelectSkinEvent.Listen(this, &SkinShopSystem::TryingToSelectSkin);
  // The cast picks the overload without arguments; the next line needs the one that takes a bool.
  GameEvents::CloseFeaturePanelEvent.Listen(this, static_cast<void (SkinShopSystem::*)()>(&SkinShopSystem::UnloadTheFeaturePanel));
  GameEvents::OpenSelectionPanelEvent.Listen(this, static_cast<void (SkinShopSystem::*)(bool)>(&SkinShopSystem::UnloadTheFeaturePanel));
  GameEvents::UnlockSkinEvent.Listen(this, &SkinShopSystem::PlayAlertAnimation);
  GameEvents::SelectSkinEvent.Listen(this, &SkinShopSystem::HideAlert);
}

// Each Remove repeats the member pointer and cast used in OnEnabled, so the two lists must change
// together.
void SkinShopSystem::OnDisabled() {
  GameEvents::UnlockSkinEvent.Remove(this, &SkinShopSystem::HighlightTheUnlockedItem);
  GameEvents::SkinRewardCompleteEvent.Remove(this, &SkinShopSystem::EquipThisItem);
  GameEvents::TryingToSelectSkinEvent.Remove(this, &SkinShopSystem::TryingToSelectSkin);
  GameEvents::CloseFeaturePanelEvent.Remove(this, static_cast<void (SkinShopSystem::*)()>(&SkinShopSystem::UnloadTheFeaturePanel));
  GameEvents::OpenSelectionPanelEvent.Remove(this, static_cast<void (SkinShopSystem::*)(bool)>(&SkinShopSystem::UnloadTheFeaturePanel));
  GameEvents::UnlockSkinEvent.Remove(this, &SkinShopSystem::PlayAlertAnimation);
  GameEvents::SelectSkinEvent.Remove(this, &SkinShopSystem::HideAlert);
}

// Gives null for an index out of range or an empty slot, which lets callers pass an unchecked
// index.
SkinShopItem* SkinShopSystem::ItemAt(int index) const {
  if (index < 0 || index >= static_cast<int>(skinsItems.size())) return nullptr;
  return skinsItems[static_cast<size_t>(index)].get();
}

int SkinShopSystem::EquippedIndex() const {
  // Needs no clamping, because the value came from FirstIndexOf on this same array.
  if (_startIndex >= 0) return _startIndex;
  return ClampShopIndex(PrefsData::GetCurSkinIndex, static_cast<int>(skinsItems.size()), "stored skin index", this);
}

// The first card of a type wins, and -1 tells the callers that no card has it.
int SkinShopSystem::FirstIndexOf(SkinType type) const {
  for (size_t i = 0; i < skinsItems.size(); ++i)
    if (skinsItems[i] && skinsItems[i]->GetSkinType() == type) return static_cast<int>(i);
  return -1;
}

void SkinShopSystem::OnFirstFrame() {
  if (startSkin) {
    _startIndex = FirstIndexOf(*startSkin);
    if (_startIndex < 0) {  // no card shows it: worn all the same
      Helpers::PlayerPrefsHandler::CurrentSkinType = *startSkin;
      // _startIndex is -1 here, and leaving early means that no card is marked as selected, not
      // even the stored one.
      return;
    }
  }
  if (SkinShopItem* card = ItemAt(EquippedIndex())) card->SetSelected(true);
}

void SkinShopSystem::EquipAt(int index) {
  GameEvents::TryingToSelectSkinEvent.Send(index, static_cast<SkinType>(static_cast<int>(PrefsData::GetCurSkinIndex)));
}

// The second parameter is ignored; the old card is found through EquippedIndex instead.
void SkinShopSystem::TryingToSelectSkin(int index, SkinType) {
  SkinShopItem* card = ItemAt(index);
  if (!card) {
    engine::Log::Warning("SkinShopSystem: no skin card at index " + std::to_string(index), this);
    return;
  }
  if (!card->IsUnlocked()) {
    ShopReports::VibrateRefusal();
    ShakeRefusedCard(card->transform());
    return;
  }
  card->StopBeatAnimation();
  // Must run before the two writes below. With start card 3 and stored index 1, EquippedIndex
  // gives 3 here; if _startIndex were cleared first it would give 1, and card 3 would go on
  // showing "Selected".
  if (SkinShopItem* old = ItemAt(EquippedIndex())) old->SetSelected(false);
  PrefsData::GetCurSkinIndex = index;
  _startIndex = -1;
  // Comes after the old card is deselected, so tapping the card that is already equipped leaves it
  // selected.
  card->SetSelected(true);
  Helpers::PlayerPrefsHandler::CurrentSkinType = card->GetSkinType();
  GameEvents::SelectSkinEvent.Send(index, card->GetSkinType());
  ShopReports::SelectingSkin(card->GetSkinType());
}

// Makes no lock check and ignores an index without a card. In this class it is reached from a
// completed skin reward.
void SkinShopSystem::ForceEquipTheItem(int index) {
  SkinShopItem* card = ItemAt(index);
  if (!card) return;
  // As in TryingToSelectSkin, the old card has to be looked up while the stored index and
  // _startIndex still describe it.
  if (SkinShopItem* old = ItemAt(EquippedIndex())) {
    old->StopBeatAnimation();
    old->SetSelected(false);
  }
  PrefsData::GetCurSkinIndex = index;
  _startIndex = -1;
  card->SetSelected(true);
  GameEvents::SelectSkinEvent.Send(index, card->GetSkinType());
  ShopReports::SelectingSkin(card->GetSkinType());
}

// A reward for a type that has no card changes nothing.
void SkinShopSystem::EquipThisItem(SkinType type) {
  int index = FirstIndexOf(type);
  if (index >= 0) ForceEquipTheItem(index);
}

void SkinShopSystem::HighlightTheUnlockedItem(SkinType type) {
  int index = FirstIndexOf(type);
  // An unknown type falls back to the first card, which is still subject to the checks after the
  // wait.
  if (index < 0) index = 0;
  engine::StartRoutine(this, [this, index]() -> engine::Routine {
    co_await _smallDelay;
    SkinShopItem* card = ItemAt(index);
    if (card && card->IsUnlocked() && !card->IsAlreadyOpen()) {
      // The seen flag is set only after the 0.1 s wait. PlayAlertAnimation reads it when the same
      // unlock event arrives, so setting it at once could suppress the badge. Setting it before
      // the pulse also keeps a later unlock event for this skin from starting the pulse again.
      card->SetIsAlreadyOpen(true);
      card->PlayBeatAnimation();
    }
  });
}

void SkinShopSystem::PlayAlertAnimation(SkinType type) {
  // The badge is withheld while the flag is 1; the pulse of the card does not depend on it.
  if (PrefsData::IsPlayingWithPremiumControls == 1) return;
  int index = FirstIndexOf(type);
  SkinShopItem* card = ItemAt(index < 0 ? 0 : index);
  if (card && !card->IsAlreadyOpen() && alertBtn) alertBtn->SetActive(true);
}

// Runs on SelectSkinEvent, so equipping any skin clears the badge, not just the newly unlocked
// one.
void SkinShopSystem::HideAlert(int, SkinType) {
  if (alertBtn) alertBtn->SetActive(false);
}

void SkinShopSystem::UnloadTheFeaturePanel(bool) {}
void SkinShopSystem::UnloadTheFeaturePanel() {}

}  // namespace Torvik::Smackaroo::Scripts::Systems

using Torvik::Smackaroo::Scripts::Systems::SkinShopSystem;
SMK_REGISTER(SkinShopSystem, "Torvik.Smackaroo.Scripts.Systems.SkinShopSystem") {
  SMK_ARRAY(skinsItems);
  SMK_FIELD(alertBtn);
  SMK_METHOD(EquipAt);
}
