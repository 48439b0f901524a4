/*
 * Builds a shop scene without asset files and records what it sends on the event bus. The build
 * helpers hang their objects under one inactive root and wire the fields; Start() then activates
 * the root and runs a frame, so building has to come first. From there Frames() and Seconds() move
 * the world on in fixed steps, while the probe under the root collects events for the tests to
 * compare. World, store and event bus are shared by all tests, so the fixture clears world and
 * store before and after each one.
 */
#pragma once
// A small shop assembled in code: weapon cards over their own data assets, a grid shop with a
// badge, skin cards, and helpers to run frames. A volatile store; each test starts fresh.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/SkinsData.h"
#include "core/GameEvents.h"
#include "core/PlayerPrefsHandler.h"
#include "core/PrefsData.h"
#include "core/PunchScriptable.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Text.h"
#include "shop/PunchShopItem.h"
#include "shop/ShopSystem.h"
#include "shop/SkinShopItem.h"
#include "shop/SkinShopSystem.h"
#include "weapons/StartingWeapon.h"

namespace shop_test {

using namespace Torvik::Smackaroo::Scripts;
using Enums::PunchType;
using Enums::SkinType;
using Helpers::PlayerPrefsHandler;
using Helpers::PrefsData;
using Managers::GameEvents;
using ScriptableData::PunchScriptable;
using ScriptableData::SkinsData;
using Systems::PunchShopItem;
using Systems::ShopSystem;
using Systems::SkinShopItem;
using Systems::SkinShopSystem;

// Records the selections and completions sent on the bus.
class BusProbe : public engine::Behaviour {
  SMK_CLASS(BusProbe, engine::Behaviour)
 public:
  // Entries are kept in the order sent, so tests can check sequence and repeats as well as the
  // values.
  std::vector<std::pair<int, PunchType>> selected;
  std::vector<PunchType> completed;
  std::vector<std::pair<int, SkinType>> skinsSelected;
  std::vector<PunchType> punchUnlocks;
  std::vector<SkinType> skinUnlocks;
  // Each handler added here needs its counterpart in OnDisabled, or the bus would keep calling a
  // probe that is switched off.
  void OnEnabled() override {
    GameEvents::SelectPunchEvent.Listen(this, &BusProbe::Selected);
    GameEvents::RewardCompleteEvent.Listen(this, &BusProbe::Completed);
    GameEvents::SelectSkinEvent.Listen(this, &BusProbe::SkinSelected);
    GameEvents::UnlockPunchEvent.Listen(this, &BusProbe::PunchUnlocked);
    GameEvents::UnlockSkinEvent.Listen(this, &BusProbe::SkinUnlocked);
  }
  void OnDisabled() override {
    GameEvents::SelectPunchEvent.Remove(this, &BusProbe::Selected);
    GameEvents::RewardCompleteEvent.Remove(this, &BusProbe::Completed);
    GameEvents::SelectSkinEvent.Remove(this, &BusProbe::SkinSelected);
    GameEvents::UnlockPunchEvent.Remove(this, &BusProbe::PunchUnlocked);
    GameEvents::UnlockSkinEvent.Remove(this, &BusProbe::SkinUnlocked);
  }
  void Selected(int i, PunchType t) { selected.push_back({i, t}); }
  void Completed(PunchType t) { completed.push_back(t); }
  void SkinSelected(int i, SkinType t) { skinsSelected.push_back({i, t}); }
  void PunchUnlocked(PunchType t) { punchUnlocks.push_back(t); }
  void SkinUnlocked(SkinType t) { skinUnlocks.push_back(t); }
};

// The default for premium lets ordinary weapons be written with two values, as in
// {PunchType::Arrow, 6}.
struct WeaponSpec {
  PunchType type;
  int level;
  bool premium = false;
};

struct SkinSpec {
  SkinType type;
  int level;
};

// Derived fixtures build on the same cycle: build, Start(), advance, compare. The raw pointers it
// hands out refer to objects of the current world and are stale after Restart().
class ShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Get().Reset();
    engine::Store::DeleteAll();
    // This is a static value, untouched by recreating the fixture, so an index forced by one test
    // would otherwise carry over into the next.
    Systems::Controllers::StartingWeapon::forcedIndex = -1;
    // These pointers refer to the world just reset. Clearing root_ matters most, since Root()
    // builds a new tree only when it is null. The data assets are kept on purpose of lifetime:
    // they go with the fixture, after the last reset.
    root_ = nullptr;
    probe = nullptr;
    grid = nullptr;
    skinShop = nullptr;
    cards.clear();
    skinCards.clear();
  }
  // A fresh world and store inside one test (table cases).
  void Restart() {
    TearDown();
    SetUp();
  }
  void TearDown() override {
    engine::Store::DeleteAll();
    engine::World::Get().Reset();
  }

  static void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine::World::Get().Frame(1.0f / 60);
  }
  // Adding one half rounds to the nearest frame, so 0.9 seconds give 54. A plain cast would lose a
  // frame whenever the product lands just under a whole number.
  static void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

  // Creates the root on first use, inactive, together with the probe. Until something has called
  // it, probe is null.
  engine::SceneObject* Root() {
    if (!root_) {
      root_ = engine::SceneObject::Create("Shop");
      root_->SetActive(false);
      probe = engine::SceneObject::Create("Probe", root_->transform())->AddComponent<BusProbe>();
    }
    return root_;
  }

  PunchScriptable* NewWeaponData(const WeaponSpec& w) {
    auto d = std::make_unique<PunchScriptable>();
    d->punchType = w.type;
    d->levelToUnlockAfter = w.level;
    d->isPremium = w.premium;
    // The id comes from the type alone, so two specs of the same type in one shop would share an
    // id.
    d->uniqueId = "Punch_" + engine::EnumName(w.type);
    weaponData_.push_back(std::move(d));
    // The pointer stays valid as more weapons are added: a growing vector moves the unique_ptrs,
    // not the assets they own.
    return weaponData_.back().get();
  }

  // Weapon cards in shop order under a grid shop (index 0 is the default card). Not yet active.
  ShopSystem* BuildWeaponShop(const std::vector<WeaponSpec>& weapons) {
    engine::SceneObject* shopObject = engine::SceneObject::Create("Grid", Root()->transform());
    for (size_t i = 0; i < weapons.size(); ++i) {
      engine::SceneObject* c = engine::SceneObject::Create("Card" + std::to_string(i), shopObject->transform());
      auto* card = c->AddComponent<PunchShopItem>();
      card->punchType = weapons[i].type;
      card->punchData = NewWeaponData(weapons[i]);
      // Only the first spec becomes the default card, so the order of the list matters.
      card->setAsDefault = i == 0;
      card->lockIcon = engine::SceneObject::Create("Lock", c->transform());
      card->levelBar = engine::SceneObject::Create("Bar", c->transform());
      card->tickImg = engine::SceneObject::Create("Tick", c->transform());
      auto* label = engine::SceneObject::Create("Label", c->transform())->AddComponent<engine::Text>();
      label->text = "PREMIUM";
      card->unlockingLvlText = label;
      cards.push_back(card);
    }
    grid = shopObject->AddComponent<ShopSystem>();
    // Takes in all of cards, not just those made by this call. A second build needs a Restart()
    // first, or the old cards would join the new grid.
    for (PunchShopItem* c : cards) grid->punchesItems.emplace_back(c);
    grid->alertBtn = engine::SceneObject::Create("Badge", Root()->transform());
    // Starts hidden, so a badge seen by a test must have been switched on by the shop.
    grid->alertBtn->SetActive(false);
    return grid;
  }

  SkinShopSystem* BuildSkinShop(const std::vector<SkinSpec>& skins) {
    engine::SceneObject* shopObject = engine::SceneObject::Create("Skins", Root()->transform());
    for (size_t i = 0; i < skins.size(); ++i) {
      auto d = std::make_unique<SkinsData>();
      d->skinType = skins[i].type;
      d->levelToUnlockAfter = skins[i].level;
      d->uniqueId = "Skin_" + engine::EnumName(skins[i].type);
      engine::SceneObject* c = engine::SceneObject::Create("SkinCard" + std::to_string(i), shopObject->transform());
      auto* card = c->AddComponent<SkinShopItem>();
      card->skinType = skins[i].type;
      card->skinsData = d.get();
      card->setAsDefault = i == 0;
      card->lockIcon = engine::SceneObject::Create("Lock", c->transform());
      card->tickObj = engine::SceneObject::Create("Tick", c->transform());
      card->renderTransform = engine::SceneObject::Create("Picture", c->transform())->transform();
      card->unlockingLvlText = engine::SceneObject::Create("Label", c->transform())->AddComponent<engine::Text>();
      // Moving the owner leaves the asset's address as it is, so the pointer given to the card
      // still holds. It has to come after that assignment, because d is null from here on.
      skinData_.push_back(std::move(d));
      skinCards.push_back(card);
    }
    skinShop = shopObject->AddComponent<SkinShopSystem>();
    for (SkinShopItem* c : skinCards) skinShop->skinsItems.emplace_back(c);
    skinShop->alertBtn = engine::SceneObject::Create("SkinBadge", Root()->transform());
    skinShop->alertBtn->SetActive(false);
    return skinShop;
  }

  // Activates what was built and runs its first frame.
  void Start() {
    // Activation comes before the frame, so the components are live when the world first advances.
    Root()->SetActive(true);
    Frames(1);
  }

  // The ads needed per card, in card order, read from the assets as they stand at the time of the
  // call.
  std::vector<int> Costs() const {
    std::vector<int> out;
    for (PunchShopItem* c : cards) out.push_back(c->GetPunchData()->adsToWatch);
    return out;
  }
  // Judges by the label the player would read. Each match adds 1, so a result above 1 reveals a
  // card that kept its label after another was chosen.
  int SelectedSkinCards() const {
    int n = 0;
    for (SkinShopItem* c : skinCards) n += c->unlockingLvlText->GetText() == "Selected";
    return n;
  }

  BusProbe* probe = nullptr;
  ShopSystem* grid = nullptr;
  SkinShopSystem* skinShop = nullptr;
  std::vector<PunchShopItem*> cards;
  std::vector<SkinShopItem*> skinCards;

 private:
  engine::SceneObject* root_ = nullptr;
  // Owns the assets that cards and managers point to. As members they outlive TearDown(), so the
  // world is reset while they still exist.
  std::vector<std::unique_ptr<PunchScriptable>> weaponData_;
  std::vector<std::unique_ptr<SkinsData>> skinData_;
};

// The default line-up of the tests: the punch, three weapons at levels 3, 6 and 9, a premium one.
inline std::vector<WeaponSpec> FiveWeapons() {
  // Card indices follow this order: cards[2] is the Arrow at level 6, and the premium weapon comes
  // last.
  return {{PunchType::Simple, 0}, {PunchType::SpiderMan, 3}, {PunchType::Arrow, 6}, {PunchType::Canon, 9},
          {PunchType::Freezer, 24, true}};
}

}  // namespace shop_test
