/*
 * Runs the weapon list: which entry is equipped, what a tap on an entry does, and how many ads
 * each locked weapon costs. A tap goes out as TryingToSelectPunchEvent, comes back to
 * TryingToSelectPunch for the lock check, and ends in ForceEquipTheItem, which stores the index
 * and sends SelectPunchEvent. Unlocks and completed rewards also end in a recount of the ad goals,
 * since the goals depend on which entries are still locked.
 */
#include "shop/ScrollableShop.h"

#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routine.h"
#include "sdk/Vibration.h"
#include "shop/ShopReports.h"
#include "shop/ShopSystem.h"
#include "weapons/StartingWeapon.h"

namespace Torvik::Smackaroo::Scripts::Systems {

using Helpers::PrefsData;
using Managers::GameEvents;

void ScrollableShop::OnEnabled() {
  GameEvents::UnlockPunchEvent.Listen(this, &ScrollableShop::HighlightTheUnlockedItem);
  GameEvents::TryingToSelectPunchEvent.Listen(this, &ScrollableShop::TryingToSelectPunch);
  GameEvents::RewardCompleteEvent.Listen(this, &ScrollableShop::EquipThisItem);
  GameEvents::UnlockPunchEvent.Listen(this, &ScrollableShop::PlayAlertAnimation);
  GameEvents::SelectPunchEvent.Listen(this, &ScrollableShop::HideAlert);
}

void ScrollableShop::OnDisabled() {
  GameEvents::UnlockPunchEvent.Remove(this, &ScrollableShop::HighlightTheUnlockedItem);
  GameEvents::TryingToSelectPunchEvent.Remove(this, &ScrollableShop::TryingToSelectPunch);
  GameEvents::RewardCompleteEvent.Remove(this, &ScrollableShop::EquipThisItem);
  GameEvents::UnlockPunchEvent.Remove(this, &ScrollableShop::PlayAlertAnimation);
  GameEvents::SelectPunchEvent.Remove(this, &ScrollableShop::HideAlert);
}

// Gives null for an index out of range as well as for an empty slot, so callers pass on -1 from
// FirstIndexOf unchecked and test only the pointer.
PunchScrollItem* ScrollableShop::ItemAt(int index) const {
  if (index < 0 || index >= static_cast<int>(punchesItems.size())) return nullptr;
  return punchesItems[static_cast<size_t>(index)].get();
}

int ScrollableShop::FirstIndexOf(PunchType type) const {
  for (size_t i = 0; i < punchesItems.size(); ++i)
    if (punchesItems[i] && punchesItems[i]->GetPunchType() == type) return static_cast<int>(i);
  return -1;
}

void ScrollableShop::OnFirstFrame() {
  int forced = Controllers::StartingWeapon::forcedIndex;
  // A forced index of 0 or more wins over the stored one; -1 leaves the stored one in use. The
  // result is not written back to GetCurPunchIndex.
  int index = ClampShopIndex(forced >= 0 ? forced : static_cast<int>(PrefsData::GetCurPunchIndex),
                             static_cast<int>(punchesItems.size()), "stored weapon index", this);
  PunchScrollItem* entry = ItemAt(index);
  if (entry) {
    entry->SetActive(true);
    GameEvents::SelectPunchEvent.Send(index, entry->GetPunchType());
  }
  AssignAdCounterValues();
  if (entry && entry->GetPunchData()) PrefsData::IsPlayingWithPremiumControls = entry->GetPunchData()->isPremium ? 1 : 0;
}

void ScrollableShop::EquipAt(int index) {
  GameEvents::TryingToSelectPunchEvent.Send(index, static_cast<PunchType>(static_cast<int>(PrefsData::GetCurPunchIndex)));
}

void ScrollableShop::TryingToSelectPunch(int index, PunchType) {
  PunchScrollItem* entry = ItemAt(index);
  if (!entry) return;
  // The only lock check on the way to equipping: ForceEquipTheItem has none, so a player's choice
  // must come through here.
  if (!entry->IsUnlocked()) {
    ShopReports::VibrateRefusal();
    ShakeRefusedCard(entry->transform());
    return;
  }
  ForceEquipTheItem(index);
}

void ScrollableShop::ForceEquipTheItem(int index) {
  PunchScrollItem* entry = ItemAt(index);
  if (!entry) return;
  if (highlightVfx) highlightVfx->Stop();
  // The old outline goes off while GetCurPunchIndex still holds the old index, and before the new
  // one goes on. When the same entry is picked again, the other order would leave it without an
  // outline.
  if (PunchScrollItem* old = ItemAt(ClampShopIndex(PrefsData::GetCurPunchIndex, static_cast<int>(punchesItems.size()),
                                                   "stored weapon index", this)))
    old->SetActive(false);
  PrefsData::GetCurPunchIndex = index;
  entry->SetActive(true);
  // The entries' own PunchSelected handlers clear the outlines of other weapons, which covers a
  // weapon forced at start, whose index was never stored.
  GameEvents::SelectPunchEvent.Send(index, entry->GetPunchType());
  if (entry->GetPunchData()) PrefsData::IsPlayingWithPremiumControls = entry->GetPunchData()->isPremium ? 1 : 0;
  ShopReports::SelectingPunch(entry->GetPunchType());
}

void ScrollableShop::EquipThisItem(PunchType type) {
  int index = FirstIndexOf(type);
  if (index >= 0) ForceEquipTheItem(index);
  // Runs even when the type is not in the list, because the remaining goals may still need a
  // recount.
  AdjustPunchesAdCounter();
}

void ScrollableShop::HighlightTheUnlockedItem(PunchType type) {
  int index = FirstIndexOf(type);
  PunchScrollItem* entry = ItemAt(index);
  if (entry && highlightVfx) {
    highlightVfx->emitterConstraint = entry->transform();
    highlightVfx->transform()->SetParent(entry->transform(), false);
    highlightVfx->transform()->SetAsFirstSibling();
  }
  if (index < 0) index = 0;
  engine::StartRoutine(this, [this, index]() -> engine::Routine {
    // The entries listen to the same UnlockPunchEvent and may be called after this handler. By the
    // next frame they have all handled it, so IsUnlocked below gives the new state.
    co_await engine::NextFrame();
    PunchScrollItem* e = ItemAt(index);
    if (e && e->IsUnlocked() && !e->IsAlreadyOpen() && highlightVfx) highlightVfx->Play();
    AdjustPunchesAdCounter();
  });
}

void ScrollableShop::PlayAlertAnimation(PunchType type) { (void)FirstIndexOf(type); }
void ScrollableShop::HideAlert(int, PunchType) {}

// Gives the locked entries goals of 3, 6, 9 and so on in list order, leaving out the first entry.
// With entries 1, 2 and 4 locked they get 3, 6 and 9; once entry 2 opens, entry 4 drops to 6.
void ScrollableShop::AssignAdCounterValues() {
  int k = 1;
  for (size_t i = 1; i < punchesItems.size(); ++i) {
    PunchScrollItem* entry = punchesItems[i].get();
    if (!entry || entry->IsUnlocked() || !entry->GetPunchData()) continue;
    entry->GetPunchData()->adsToWatch = 3 * k;
    ++k;
  }
}

void ScrollableShop::RecursionOverRemainingItems() {
  for (size_t i = 1; i < punchesItems.size(); ++i) {
    PunchScrollItem* entry = punchesItems[i].get();
    if (!entry || !entry->GetPunchData()) continue;
    if (entry->GetPunchData()->adCounter >= entry->GetPunchData()->adsToWatch) {
      entry->UnlockThePunch();
      // An unlock lowers the goals of later entries, so they are renewed before the loop goes on.
      // With goals 3 and 6 and counts 3 and 4, the first entry opens, the second's goal falls to 3
      // and it opens too. Goals of earlier entries stay the same, so one forward pass is enough.
      AssignAdCounterValues();
    }
  }
}

void ScrollableShop::AdjustPunchesAdCounter() {
  // The goals must be current first, since the pass after it compares each counter with
  // adsToWatch.
  AssignAdCounterValues();
  RecursionOverRemainingItems();
}

}  // namespace Torvik::Smackaroo::Scripts::Systems

using Torvik::Smackaroo::Scripts::Systems::ScrollableShop;
SMK_REGISTER(ScrollableShop, "Torvik.Smackaroo.Scripts.Systems.ScrollableShop") {
  SMK_ARRAY(punchesItems);
  SMK_FIELD(highlightVfx);
  SMK_METHOD(EquipAt);
}
