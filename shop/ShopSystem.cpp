/*
 * Runs the weapon grid as a set of event handlers that share one key, the index into punchesItems.
 * A tap leaves EquipAt as TryingToSelectPunchEvent, comes back to TryingToSelectPunch for the lock
 * check, and ends in ForceEquipTheItem, which stores the new index and announces it. A completed
 * reward skips the lock check and equips directly. Unlocks and rewards both end in
 * AdjustPunchesAdCounter, which prices the locked cards first and then unlocks those whose ad
 * count has reached the price. ShakeRefusedCard and ClampShopIndex hold no state and serve the
 * skin grid too.
 */
#include "shop/ShopSystem.h"

#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tweens/Tweens.h"
#include "sdk/Vibration.h"
#include "shop/ShopReports.h"
#include "weapons/StartingWeapon.h"

namespace Torvik::Smackaroo::Scripts::Systems {

using Helpers::PrefsData;
using Managers::GameEvents;

void ShakeRefusedCard(engine::Transform* card) {
  if (!card) return;
  // A shake may still be running from an earlier tap. Without stopping it and resetting the angle,
  // the new one would start from a half-turned card and swing back to that tilt.
  engine::Tweens::Kill(card);
  card->SetLocalEulerAngles({0, 0, 0});
  // Two Yoyo loops of 0.1 s are one swing out and one back, so the card ends upright after 0.2 s.
  engine::Tweens::LocalRotate(card, engine::Vec3{0, 0, -10}, 0.1f).SetLoops(2, engine::LoopType::Yoyo);
}

// With 8 cards, index 7 is returned as it is, while 8 or -1 logs a warning and gives 0. An empty
// grid gives 0 without a warning, so the result is not proof that a card exists; callers still
// pass it through ItemAt.
int ClampShopIndex(int index, int count, const char* what, const engine::Object* context) {
  if (count <= 0) return 0;
  if (index >= 0 && index < count) return index;
  engine::Log::Warning(std::string(what) + " " + std::to_string(index) + " is outside the shop's " +
                           std::to_string(count) + " cards; using the first card",
                       context);
  return 0;
}

void ShopSystem::OnEnabled() {
  GameEvents::UnlockPunchEvent.Listen(this, &ShopSystem::HighlightTheUnlockedItem);
  GameEvents::RewardCompleteEvent.Listen(this, &ShopSystem::EquipThisItem);
  GameEvents::TryingToSelectPunchEvent.Listen(this, &ShopSystem::TryingToSelectPunch);
  // UnloadTheFeaturePanel is overloaded, so the cast has to name the signature that fits the
  // event.
  GameEvents::CloseFeaturePanelEvent.Listen(this, static_cast<void (ShopSystem::*)()>(&ShopSystem::UnloadTheFeaturePanel));
  GameEvents::OpenSelectionPanelEvent.Listen(this, static_cast<void (ShopSystem::*)(bool)>(&ShopSystem::UnloadTheFeaturePanel));
  GameEvents::UnlockPunchEvent.Listen(this, &ShopSystem::PlayAlertAnimation);
  GameEvents::SelectPunchEvent.Listen(this, &ShopSystem::HideAlert);
}

// Mirrors OnEnabled line by line: a handler added there needs its Remove here with the same member
// pointer and the same cast.
void ShopSystem::OnDisabled() {
  GameEvents::UnlockPunchEvent.Remove(this, &ShopSystem::HighlightTheUnlockedItem);
  GameEvents::RewardCompleteEvent.Remove(this, &ShopSystem::EquipThisItem);
  GameEvents::TryingToSelectPunchEvent.Remove(this, &ShopSystem::TryingToSelectPunch);
  GameEvents::CloseFeaturePanelEvent.Remove(this, static_cast<void (ShopSystem::*)()>(&ShopSystem::UnloadTheFeaturePanel));
  GameEvents::OpenSelectionPanelEvent.Remove(this, static_cast<void (ShopSystem::*)(bool)>(&ShopSystem::UnloadTheFeaturePanel));
  GameEvents::UnlockPunchEvent.Remove(this, &ShopSystem::PlayAlertAnimation);
  GameEvents::SelectPunchEvent.Remove(this, &ShopSystem::HideAlert);
}

int ShopSystem::EquippedIndex() const {
  // A forced index of 0 counts as given; only a negative one falls through to the stored index.
  // The forced index is read here and not written to the store.
  int index = Controllers::StartingWeapon::forcedIndex >= 0 ? Controllers::StartingWeapon::forcedIndex
                                                             : static_cast<int>(PrefsData::GetCurPunchIndex);
  return ClampShopIndex(index, static_cast<int>(punchesItems.size()), "stored weapon index", this);
}

// Null means either an index out of range or an empty slot, so callers test the pointer and need
// no range check of their own.
PunchShopItem* ShopSystem::ItemAt(int index) const {
  if (index < 0 || index >= static_cast<int>(punchesItems.size())) return nullptr;
  return punchesItems[static_cast<size_t>(index)].get();
}

// If two cards share a type, the lower index wins and the other cannot be reached by type.
int ShopSystem::FirstIndexOf(PunchType type) const {
  for (size_t i = 0; i < punchesItems.size(); ++i)
    if (punchesItems[i] && punchesItems[i]->GetPunchType() == type) return static_cast<int>(i);
  return -1;
}

void ShopSystem::OnFirstFrame() {
  PunchShopItem* card = ItemAt(EquippedIndex());
  if (card) card->SetActive(true);
  AssignAdCounterValues();
  // A card without punch data leaves the flag at its previous value.
  if (card && card->GetPunchData()) PrefsData::IsPlayingWithPremiumControls = card->GetPunchData()->isPremium ? 1 : 0;
}

// Sends a request and changes nothing itself. The handler in this class ignores the second
// argument and uses the index alone.
void ShopSystem::EquipAt(int index) {
  GameEvents::TryingToSelectPunchEvent.Send(index, static_cast<PunchType>(static_cast<int>(PrefsData::GetCurPunchIndex)));
}

// The card must not be null, since its transform is read without a check.
void ShopSystem::Shake(PunchShopItem* card) {
  ShopReports::VibrateRefusal();
  ShakeRefusedCard(card->transform());
}

void ShopSystem::TryingToSelectPunch(int index, PunchType) {
  PunchShopItem* card = ItemAt(index);
  if (!card) {
    engine::Log::Warning("ShopSystem: no weapon card at index " + std::to_string(index), this);
    return;
  }
  if (!card->IsUnlocked()) {
    Shake(card);
    return;
  }
  ForceEquipTheItem(index);
}

// Does not look at the lock, so a caller that needs the check makes it first, as
// TryingToSelectPunch does.
void ShopSystem::ForceEquipTheItem(int index) {
  PunchShopItem* card = ItemAt(index);
  if (!card) return;
  if (highlightVfx) highlightVfx->Stop();
  // The old card is found through the stored index, so this must come before the index is
  // overwritten. Equipping the same card again turns it off here and on again below.
  if (PunchShopItem* old = ItemAt(ClampShopIndex(PrefsData::GetCurPunchIndex, static_cast<int>(punchesItems.size()),
                                                 "stored weapon index", this)))
    old->SetActive(false);
  // Stored before SelectPunchEvent goes out, so a listener that reads the index finds the new
  // weapon.
  PrefsData::GetCurPunchIndex = index;
  card->SetActive(true);
  GameEvents::SelectPunchEvent.Send(index, card->GetPunchType());
  if (card->GetPunchData()) PrefsData::IsPlayingWithPremiumControls = card->GetPunchData()->isPremium ? 1 : 0;
  ShopReports::SelectingPunch(card->GetPunchType());
}

// A type with no card equips nothing, but the ad prices are still brought up to date.
void ShopSystem::EquipThisItem(PunchType type) {
  int index = FirstIndexOf(type);
  if (index >= 0) ForceEquipTheItem(index);
  AdjustPunchesAdCounter();
}

void ShopSystem::HighlightTheUnlockedItem(PunchType type) {
  int index = FirstIndexOf(type);
  // For an unknown type the index is -1 and the card null, so the glow stays on the card it was
  // last attached to.
  PunchShopItem* card = ItemAt(index);
  if (card && highlightVfx) {
    highlightVfx->emitterConstraint = card->transform();
    highlightVfx->transform()->SetParent(card->transform(), false);
    highlightVfx->transform()->SetAsFirstSibling();
  }
  if (index < 0) index = 0;
  // Lock and seen state are read 0.1 s after the event, not at once. The card is looked up again
  // by index after the wait, and the glow reference is tested again too.
  engine::StartRoutine(this, [this, index]() -> engine::Routine {
    co_await smallDelay;
    PunchShopItem* c = ItemAt(index);
    if (c && c->IsUnlocked() && !c->IsAlreadyOpen() && highlightVfx) highlightVfx->Play();
    AdjustPunchesAdCounter();
  });
}

void ShopSystem::PlayAlertAnimation(PunchType type) {
  // While the equipped weapon is a premium one, the flag is 1 and no badge is shown.
  if (PrefsData::IsPlayingWithPremiumControls == 1) return;
  int index = FirstIndexOf(type);
  PunchShopItem* card = ItemAt(index < 0 ? 0 : index);
  if (card && !card->IsAlreadyOpen() && alertBtn) alertBtn->SetActive(true);
}

void ShopSystem::HideAlert(int, PunchType) {
  if (alertBtn) alertBtn->SetActive(false);
}

void ShopSystem::UnloadTheFeaturePanel(bool) {}
void ShopSystem::UnloadTheFeaturePanel() {}

void ShopSystem::UnlockEverything() {
  for (const auto& item : punchesItems)
    if (item) GameEvents::UnlockPunchEvent.Send(item->GetPunchType());
  engine::Ref<engine::UIParticles> vfx = highlightVfx;
  // Each unlock event above starts a highlight routine that may play the glow after 0.1 s, so
  // stopping it at 0.25 s comes after them. The callback holds its own reference to the effect and
  // does not touch this object.
  engine::Tweens::DelayedCall(0.25f, [vfx] {
    if (vfx) vfx->Stop();
  }, true);
}

// Only locked cards with data advance k. With cards 0 to 4 and card 2 unlocked, cards 1, 3 and 4
// cost 3, 6 and 9. Unlocked cards keep the price they had.
void ShopSystem::AssignAdCounterValues() {
  int k = 1;
  for (size_t i = 1; i < punchesItems.size(); ++i) {
    PunchShopItem* card = punchesItems[i].get();
    if (!card || card->IsUnlocked() || !card->GetPunchData()) continue;
    card->GetPunchData()->adsToWatch = 3 * k;
    ++k;
  }
}

// One forward pass is enough, because an unlock lowers the price of later cards only. With cards 1
// and 2 priced 3 and 6 and both counters at 3, unlocking card 1 reprices card 2 to 3, and the same
// pass then unlocks it.
void ShopSystem::RecursionOverRemainingItems() {
  for (size_t i = 1; i < punchesItems.size(); ++i) {
    PunchShopItem* card = punchesItems[i].get();
    if (!card || !card->GetPunchData()) continue;
    if (card->GetPunchData()->adCounter >= card->GetPunchData()->adsToWatch) {
      card->UnlockThePunch();
      AssignAdCounterValues();
    }
  }
}

// The prices must be set first, since the second step compares the ad counters with them.
void ShopSystem::AdjustPunchesAdCounter() {
  AssignAdCounterValues();
  RecursionOverRemainingItems();
}

}  // namespace Torvik::Smackaroo::Scripts::Systems

using Torvik::Smackaroo::Scripts::Systems::ShopSystem;
SMK_REGISTER(ShopSystem, "Torvik.Smackaroo.Scripts.Systems.ShopSystem") {
  SMK_ARRAY(punchesItems);
  SMK_FIELD(highlightVfx);
  SMK_FIELD(alertBtn);
  SMK_METHOD(EquipAt);
  SMK_METHOD(UnlockEverything);
}
