// The skin grid: card states, exactly one "Selected", refused taps, the once-per-install
// announcement with pulse and badge.
#include "sdk/Vibration.h"
#include "tests/shop/ShopFixture.h"

namespace shop_test {

// The specs run in rising order of unlock level. A card's place in this list is also the index
// given to EquipAt and stored in GetCurSkinIndex, so reordering the list shifts the indices used
// in the tests below.
std::vector<SkinSpec> FourSkins() {
  return {{SkinType::Simple, 0}, {SkinType::Viking, 6}, {SkinType::Pirate, 10}, {SkinType::Doctor, 14}};
}

TEST_F(ShopTest, SkinCardsOnAFreshInstall) {
  // A count of 8 falls between the unlock levels 6 and 10, so one grid shows all three states:
  // Simple equipped, Viking open, Pirate and Doctor locked.
  PrefsData::GetLevelCount = 8;
  BuildSkinShop(FourSkins());
  Start();
  std::vector<std::string> labels;
  for (SkinShopItem* c : skinCards) labels.push_back(c->unlockingLvlText->GetText());
  EXPECT_EQ(labels, (std::vector<std::string>{"Selected", "Select", "LVL 10", "LVL 14"}));
  EXPECT_TRUE(skinCards[0]->tickObj->activeSelf());
  EXPECT_FALSE(skinCards[1]->tickObj->activeSelf());
  EXPECT_FALSE(skinCards[1]->lockIcon->activeSelf());
  EXPECT_TRUE(skinCards[2]->lockIcon->activeSelf());
  EXPECT_EQ(PlayerPrefsHandler::CurrentSkinType, SkinType::Simple);
}

TEST_F(ShopTest, SelectingSkinsLeavesExactlyOneSelected) {
  // 20 is above the highest unlock level, 14, so no tap below is refused.
  PrefsData::GetLevelCount = 20;
  BuildSkinShop(FourSkins());
  Start();
  // The path jumps ahead, steps back, repeats 3 and returns to the first card. The repeated tap
  // counts as a selection too, hence five entries in the probe afterwards.
  for (int index : {2, 1, 3, 3, 0}) {
    SCOPED_TRACE(index);
    skinShop->EquipAt(index);
    EXPECT_EQ(SelectedSkinCards(), 1);
    EXPECT_EQ(skinCards[static_cast<size_t>(index)]->unlockingLvlText->GetText(), "Selected");
    EXPECT_EQ(PrefsData::GetCurSkinIndex, index);
    EXPECT_EQ(PlayerPrefsHandler::CurrentSkinType, skinCards[static_cast<size_t>(index)]->GetSkinType());
  }
  EXPECT_EQ(probe->skinsSelected.size(), 5u);
  skinShop->ForceEquipTheItem(2);
  EXPECT_EQ(SelectedSkinCards(), 1);
}

// A start skin (the program's --skin) is what the shop starts with: its card reads "Selected"
// and it is the skin characters wear, while the stored choice stays as it was; the player's
// next choice replaces it as usual.
TEST_F(ShopTest, AStartSkinIsEquippedAtStartWithoutBeingStored) {
  PrefsData::GetLevelCount = 20;
  struct Reset {
    ~Reset() { SkinShopSystem::startSkin.reset(); }
  } reset;
  SkinShopSystem::startSkin = SkinType::Pirate;
  BuildSkinShop(FourSkins());
  Start();
  EXPECT_EQ(PlayerPrefsHandler::CurrentSkinType, SkinType::Pirate);
  EXPECT_EQ(skinCards[2]->unlockingLvlText->GetText(), "Selected");
  EXPECT_EQ(SelectedSkinCards(), 1);
  EXPECT_EQ(PrefsData::GetCurSkinIndex, 0) << "not stored";
  EXPECT_TRUE(probe->skinsSelected.empty());

  skinShop->EquipAt(1);
  EXPECT_EQ(SelectedSkinCards(), 1);
  EXPECT_EQ(skinCards[1]->unlockingLvlText->GetText(), "Selected");
  EXPECT_EQ(PrefsData::GetCurSkinIndex, 1);
  EXPECT_EQ(PlayerPrefsHandler::CurrentSkinType, SkinType::Viking);
}

TEST_F(ShopTest, LockedSkinTapOnlyVibratesAndShakes) {
  BuildSkinShop(FourSkins());
  Start();
  // Read just before the tap, so only the difference counts, whatever the counter held already.
  int pulses = Vibration::PulseCount();
  skinShop->EquipAt(3);
  EXPECT_EQ(Vibration::PulseCount(), pulses + 1);
  EXPECT_TRUE(engine::Tweens::IsTweening(skinCards[3]->transform()));
  EXPECT_EQ(PrefsData::GetCurSkinIndex, 0);
  EXPECT_TRUE(probe->skinsSelected.empty());
  EXPECT_EQ(SelectedSkinCards(), 1);
}

TEST_F(ShopTest, NewSkinIsAnnouncedOncePerInstall) {
  BuildSkinShop(FourSkins());
  Start();
  GameEvents::UnlockSkinEvent.Send(SkinType::Viking);
  EXPECT_TRUE(skinShop->alertBtn->activeSelf());
  EXPECT_EQ(skinCards[1]->unlockingLvlText->GetText(), "Select");
  EXPECT_EQ(engine::Store::GetInt("Skin_Viking"), 1);
  // Badge, label and stored flag change within the event itself; the pulse is checked after this
  // short wait.
  Seconds(0.2f);
  EXPECT_TRUE(skinCards[1]->IsBeating());
  EXPECT_TRUE(skinCards[1]->IsAlreadyOpen());

  // Tapping the pulsing card stops the pulse, equips it and hides the badge.
  skinShop->EquipAt(1);
  EXPECT_FALSE(skinCards[1]->IsBeating());
  // The scale must be exactly 1 again, not stuck at the size the beat had reached.
  EXPECT_EQ(skinCards[1]->renderTransform->localScale().x, 1);
  EXPECT_FALSE(skinShop->alertBtn->activeSelf());

  // Announced again (seen already): neither pulse nor badge.
  GameEvents::UnlockSkinEvent.Send(SkinType::Viking);
  // Without the wait, a pulse that was still about to start would go unnoticed.
  Seconds(0.2f);
  EXPECT_FALSE(skinShop->alertBtn->activeSelf());
  EXPECT_FALSE(skinCards[1]->IsBeating());
}

TEST_F(ShopTest, SkinUnlockWithPremiumWeaponPulsesWithoutBadge) {
  BuildSkinShop(FourSkins());
  Start();
  PrefsData::IsPlayingWithPremiumControls = 1;
  // The premium flag holds back the badge alone; card 2 still pulses.
  GameEvents::UnlockSkinEvent.Send(SkinType::Pirate);
  Seconds(0.2f);
  EXPECT_FALSE(skinShop->alertBtn->activeSelf());
  EXPECT_TRUE(skinCards[2]->IsBeating());
}

}  // namespace shop_test
