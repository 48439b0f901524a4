// The weapon grid: card states, ad costs and the catch-up unlock, refused taps, rewarded
// unlocks, the badge, the highlight and the card zoom.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilders.h"
#include "sdk/Vibration.h"
#include "shop/ShopItemScaler.h"
#include "shop/ShopReports.h"
#include "shop/Variables.h"
#include "tests/shop/ShopFixture.h"

SMK_REGISTER(shop_test::BusProbe, "Tests.Shop.BusProbe") {}

namespace shop_test {

TEST_F(ShopTest, FreshInstallShowsOnlyTheDefaultCardUnlocked) {
  BuildWeaponShop(FiveWeapons());
  // The flag is written before `Start`, when the cards work out their state. The key is `Punch_`
  // followed by the name of the weapon type.
  engine::Store::SetInt("Punch_Canon", 1);  // a flag stored earlier counts as unlocked
  Start();
  std::vector<bool> unlocked;
  for (PunchShopItem* c : cards) unlocked.push_back(c->IsUnlocked());
  EXPECT_EQ(unlocked, (std::vector<bool>{true, false, false, true, false}));
  EXPECT_EQ(cards[1]->unlockingLvlText->GetText(), "LVL 3");
  EXPECT_EQ(cards[2]->unlockingLvlText->GetText(), "LVL 6");
  EXPECT_EQ(cards[4]->unlockingLvlText->GetText(), "PREMIUM") << "a premium card keeps its own label";
  // Icon, bar and label show one and the same state, so a card can never be half locked.
  for (PunchShopItem* c : cards) {
    bool locked = !c->IsUnlocked();
    EXPECT_EQ(c->lockIcon->activeSelf(), locked);
    EXPECT_EQ(c->levelBar->activeSelf(), locked);
    EXPECT_EQ(c->unlockingLvlText->sceneObject()->activeSelf(), locked);
  }
  EXPECT_TRUE(cards[0]->tickImg->activeSelf()) << "the equipped card shows the tick";
  // Unlocked and equipped are separate states: card 3 is open through its stored flag, yet the
  // tick stays on card 0.
  EXPECT_FALSE(cards[3]->tickImg->activeSelf());
  EXPECT_EQ(PrefsData::IsPlayingWithPremiumControls, 0);
}

// A weapon that unlocks by progress is unlocked once its level is passed; a premium ("ADS ONLY")
// one only by its stored flag, whatever the level count.
TEST_F(ShopTest, UnlockLevelIsPassedOnlyAfterItsLevelCompletes) {
  // `unlocked` is the expected result and the other fields are the setup. The knife's level is 5,
  // so a count of 5 still leaves it locked and 6 opens it. As a premium weapon it stays locked
  // even at 300, but opens at 2 once its flag is stored.
  struct Case {
    int levelCount;
    bool premium;
    bool flagStored;
    bool unlocked;
  };
  for (Case c : {Case{1, false, false, false}, Case{5, false, false, false}, Case{6, false, false, true},
                 Case{7, false, false, true}, Case{7, true, false, false}, Case{300, true, false, false},
                 Case{2, true, true, true}}) {
    SCOPED_TRACE(std::to_string(c.levelCount) + (c.premium ? " premium" : "") + (c.flagStored ? " stored" : ""));
    // The restart comes before the level count and flag are written, so that a case starts without
    // the stored keys of the one before. The `HasKey` check at the end depends on that.
    Restart();
    PrefsData::GetLevelCount = c.levelCount;
    if (c.flagStored) engine::Store::SetInt("Punch_Knife", 1);
    BuildWeaponShop({{PunchType::Simple, 0}, {PunchType::Knife, 5, c.premium}});
    Start();
    EXPECT_EQ(cards[1]->IsUnlocked(), c.unlocked);
    EXPECT_EQ(cards[1]->lockIcon->activeSelf(), !c.unlocked);
    EXPECT_EQ(engine::Store::HasKey("Punch_Knife"), c.flagStored) << "the level rule stores nothing";
  }
}

TEST_F(ShopTest, AdCostsFallAsEarlierWeaponsUnlockAndWatchedAdsCarryOver) {
  BuildWeaponShop(FiveWeapons());
  Start();
  // A locked weapon costs 3 ads for each locked weapon up to and including itself, so the price
  // depends on its place in the queue and falls when one ahead of it opens.
  EXPECT_EQ(Costs(), (std::vector<int>{0, 3, 6, 9, 12}));

  // Four is below the current price of 6, so the arrow stays locked for now. It opens only because
  // the price drops beneath the ads already watched.
  cards[2]->GetPunchData()->adCounter = 4;  // four ads watched towards the bow's 6
  GameEvents::UnlockPunchEvent.Send(PunchType::SpiderMan);
  Seconds(0.2f);  // the shop re-prices after its short wait
  EXPECT_TRUE(cards[1]->IsUnlocked());
  EXPECT_TRUE(cards[2]->IsUnlocked()) << "4 ads watched meet the new cost of 3";
  EXPECT_FALSE(cards[2]->IsAlreadyOpen()) << "a catch-up unlock is not an ad unlock";
  EXPECT_EQ(engine::Store::GetInt("Punch_Arrow"), 1);
  // Re-pricing has to carry on after a catch-up unlock. SpiderMan opening takes the arrow from 6
  // to 3, its 4 ads open it, and the arrow opening in turn takes the next card from 6 to 3 and the
  // last from 9 to 6. A single pass would stop at 6 and 9.
  EXPECT_EQ(Costs()[3], 3);
  EXPECT_EQ(Costs()[4], 6);
  EXPECT_TRUE(probe->completed.empty()) << "the catch-up unlock sends nothing";
  EXPECT_TRUE(probe->selected.empty());
  EXPECT_EQ(PrefsData::GetCurPunchIndex, 0);
}

TEST_F(ShopTest, LockedTapOnlyVibratesAndShakes) {
  BuildWeaponShop(FiveWeapons());
  Start();
  // The pulse count is a running total, so the test compares it with the value before the tap.
  int pulses = Vibration::PulseCount();
  grid->EquipAt(2);
  EXPECT_EQ(Vibration::PulseCount(), pulses + 1);
  EXPECT_TRUE(engine::Tweens::IsTweening(cards[2]->transform())) << "the card shakes";
  EXPECT_EQ(PrefsData::GetCurPunchIndex, 0);
  EXPECT_TRUE(probe->selected.empty());
  EXPECT_TRUE(cards[0]->tickImg->activeSelf());
  EXPECT_FALSE(cards[2]->tickImg->activeSelf());
  // The wait outlasts the shake. A shake that did not return to 0 would leave the card tilted, and
  // repeated taps could add to the tilt.
  Seconds(0.5f);
  EXPECT_NEAR(cards[2]->transform()->localEulerAngles().z, 0, 0.01f) << "and comes back upright";
}

TEST_F(ShopTest, UnlockedTapEquipsAndStores) {
  // A level count of 8 opens the arrow through progress, with no flag and no ads, so the tap below
  // is accepted.
  PrefsData::GetLevelCount = 8;
  BuildWeaponShop(FiveWeapons());
  Start();
  grid->EquipAt(2);
  ASSERT_EQ(probe->selected.size(), 1u);
  // The event carries the position in the grid together with the weapon type, and the stored index
  // is that same position. Reordering the weapons would therefore change what a stored index
  // means.
  EXPECT_EQ(probe->selected[0], (std::pair<int, PunchType>{2, PunchType::Arrow}));
  EXPECT_EQ(PrefsData::GetCurPunchIndex, 2);
  EXPECT_FALSE(cards[0]->tickImg->activeSelf());
  EXPECT_TRUE(cards[2]->tickImg->activeSelf());
}

TEST_F(ShopTest, LastRequiredAdUnlocksAndEquipsAtOnceWithoutBadge) {
  BuildWeaponShop(FiveWeapons());
  Start();
  // This ties the three rounds of the loop to the price. With another price the loop would stop
  // short of the unlock or run past it.
  ASSERT_EQ(cards[1]->GetPunchData()->adsToWatch, 3);
  for (int i = 0; i < 3; ++i) {
    // The ad result says only whether the ad was watched, so the weapon to credit is taken from
    // this shared variable. It is set anew before each result.
    Helpers::Variables::RewardedItemType = PunchType::SpiderMan;
    Systems::ShopReports::OnRewardedAdResult(true);
  }
  EXPECT_EQ(engine::Store::GetInt("CurAdsPunch_SpiderMan"), 3) << "each ad is stored at once";
  EXPECT_TRUE(cards[1]->IsUnlocked());
  EXPECT_TRUE(cards[1]->IsAlreadyOpen());
  // Three ads give one completion and one selection: the first two are counted and stored but
  // announce nothing.
  EXPECT_EQ(probe->completed, (std::vector<PunchType>{PunchType::SpiderMan}));
  ASSERT_EQ(probe->selected.size(), 1u);
  EXPECT_EQ(probe->selected[0].second, PunchType::SpiderMan);
  EXPECT_EQ(PrefsData::GetCurPunchIndex, 1);
  EXPECT_FALSE(grid->alertBtn->activeSelf());
  EXPECT_EQ(Costs()[2], 3) << "the next locked weapon is re-priced";

  // The same weapon announced later by progress raises no badge either.
  GameEvents::UnlockPunchEvent.Send(PunchType::SpiderMan);
  // The badge appears with a delay, so the check waits as long as the test that expects a badge.
  // Checked at once, it would pass whatever the shop did.
  Seconds(0.2f);
  EXPECT_FALSE(grid->alertBtn->activeSelf());
}

TEST_F(ShopTest, AdNotWatchedToTheEndChangesNothing) {
  BuildWeaponShop(FiveWeapons());
  Start();
  Helpers::Variables::RewardedItemType = PunchType::SpiderMan;
  Systems::ShopReports::OnRewardedAdResult(false);
  EXPECT_EQ(cards[1]->GetPunchData()->adCounter, 0);
  // `HasKey` is stricter than reading the value: even a stored 0 would count as a change here.
  EXPECT_FALSE(engine::Store::HasKey("CurAdsPunch_SpiderMan"));
}

TEST_F(ShopTest, ProgressUnlockRaisesTheBadgeUnlessAPremiumWeaponIsEquipped) {
  for (int premium : {0, 1}) {
    SCOPED_TRACE(premium);
    Restart();
    BuildWeaponShop(FiveWeapons());
    Start();
    // The flag is set after `Start`, because starting up with the default weapon sets it back to 0
    // and the premium round would then run as an ordinary one.
    PrefsData::IsPlayingWithPremiumControls = premium;
    GameEvents::UnlockPunchEvent.Send(PunchType::Arrow);
    Seconds(0.2f);
    EXPECT_EQ(grid->alertBtn->activeSelf(), premium == 0);
    EXPECT_TRUE(cards[2]->IsUnlocked());
    grid->EquipAt(2);
    EXPECT_FALSE(grid->alertBtn->activeSelf()) << "a selection hides the badge";
  }
}

TEST_F(ShopTest, HighlightGlowsBehindTheUnlockedCard) {
  BuildWeaponShop(FiveWeapons());
  auto* vfx = engine::SceneObject::Create("Glow", Root()->transform())->AddComponent<engine::UIParticles>();
  // With automatic play off, a running effect can only have been started by the grid.
  vfx->playOnAwake = false;
  grid->highlightVfx = vfx;
  Start();
  GameEvents::UnlockPunchEvent.Send(PunchType::Canon);
  EXPECT_EQ(vfx->transform()->parent(), cards[3]->transform());
  // UI siblings are drawn in order, so index 0 puts the glow behind the rest of the card. The move
  // happens at once, while playing starts after the short wait.
  EXPECT_EQ(vfx->transform()->GetSiblingIndex(), 0);
  EXPECT_FALSE(vfx->isPlaying()) << "it waits a moment first";
  Seconds(0.2f);
  EXPECT_TRUE(vfx->isPlaying());
  grid->EquipAt(3);
  EXPECT_FALSE(vfx->isPlaying()) << "equipping stops it";
}

TEST_F(ShopTest, StoredIndexOutsideTheShopShowsTheStartingWeapon) {
  // The shop has five cards, indexes 0 to 4. The values try one far beyond the end, the first past
  // the end and one below zero.
  for (int stored : {42, 5, -1}) {
    SCOPED_TRACE(stored);
    Restart();
    PrefsData::GetCurPunchIndex = stored;
    // The flag starts at 1 so that the 0 expected later proves that `Start` worked it out again
    // from the weapon shown.
    PrefsData::IsPlayingWithPremiumControls = 1;
    BuildWeaponShop(FiveWeapons());
    Start();
    EXPECT_TRUE(cards[0]->tickImg->activeSelf());
    EXPECT_EQ(PrefsData::IsPlayingWithPremiumControls, 0);
    grid->EquipAt(3);  // locked: refused, nothing read out of range
    EXPECT_TRUE(probe->selected.empty());
  }
}

TEST_F(ShopTest, StartOptionWeaponIsShownWithoutBeingStored) {
  // The forced index has to be set before `Start`. It wins over the lock as well as the stored
  // index: card 3 has no stored flag here, yet it gets the tick.
  Systems::Controllers::StartingWeapon::forcedIndex = 3;
  BuildWeaponShop(FiveWeapons());
  Start();
  EXPECT_TRUE(cards[3]->tickImg->activeSelf());
  EXPECT_FALSE(cards[0]->tickImg->activeSelf());
  EXPECT_EQ(PrefsData::GetCurPunchIndex, 0);
  // The index is static and outlives the test, so it is put back to -1; otherwise the following
  // tests would start with card 3.
  Systems::Controllers::StartingWeapon::forcedIndex = -1;
}

}  // namespace shop_test

namespace shop_test {

TEST_F(ShopTest, CardZoomIgnoresCallsInTheWrongState) {
  using Systems::AnimationState;
  using Systems::ShopItemScaler;
  BuildWeaponShop(FiveWeapons());
  // The zoom needs UI rectangles: the card under a grid object, a placeholder and a zoom parent.
  engine::RectTransform* canvas = engine::ui::CreateCanvas("ZoomCanvas");
  engine::Transform* gridT = engine::ui::CreateImage("Grid", canvas, {500, 500})->transform();
  auto* card = engine::ui::CreateImage("ZoomCard", gridT, {100, 120})->sceneObject()->AddComponent<PunchShopItem>();
  card->punchType = PunchType::Arrow;
  // The zoom card shares its data with the arrow card of the shop and does not own a copy, so a
  // change to one would be seen by both.
  card->punchData = cards[2]->punchData;
  engine::Transform* blank = engine::ui::CreateImage("Blank", gridT, {100, 120})->transform();
  // The placeholder starts hidden, so its appearance after the zoom begins is the scaler's doing.
  blank->sceneObject()->SetActive(false);
  auto* scaler = canvas->sceneObject()->AddComponent<ShopItemScaler>();
  scaler->gridLayoutParent = gridT;
  scaler->scalingParentObj = canvas;
  scaler->blankCardObj = blank;
  scaler->blurBar = canvas->sceneObject()->AddComponent<engine::CanvasGroup>();
  scaler->adBtn = engine::SceneObject::Create("AdButton", canvas);
  Start();

  scaler->ResetTheSelectedCard();  // idle: ignored
  EXPECT_EQ(scaler->curAnimState, AnimationState::Idle);
  // The zoom runs through Idle, Scale, Unscale and back to Idle. A new card is taken up when idle
  // and a reset is accepted while scaled; the test makes one call in a wrong state before the zoom
  // and one during the return.
  scaler->ScaleTheSelectedCard(card);
  EXPECT_EQ(scaler->curAnimState, AnimationState::Scale);
  EXPECT_EQ(card->transform()->parent(), canvas) << "the card leaves the grid";
  EXPECT_TRUE(blank->sceneObject()->activeSelf()) << "the placeholder keeps its place";
  EXPECT_FALSE(scaler->adBtn->activeSelf());
  Seconds(0.6f);
  EXPECT_TRUE(scaler->adBtn->activeSelf());
  EXPECT_NEAR(card->transform()->localScale().x, 2, 1e-3f);

  scaler->ResetTheSelectedCard();
  EXPECT_EQ(scaler->curAnimState, AnimationState::Unscale);
  EXPECT_FALSE(scaler->adBtn->activeSelf());
  // Taking another card now would lose track of the first one, which is still outside the grid and
  // would not be put back.
  scaler->ScaleTheSelectedCard(cards[3]);  // on its way back: ignored
  EXPECT_EQ(scaler->CurrentCard(), card);
  // This wait has two purposes: it lets the card return to its grid and the placeholder hide, and
  // it gives a leftover timer for the ad button time to fire, so that the last check means
  // something.
  Seconds(0.6f);
  EXPECT_EQ(scaler->curAnimState, AnimationState::Idle);
  EXPECT_EQ(card->transform()->parent(), gridT);
  EXPECT_FALSE(blank->sceneObject()->activeSelf());
  EXPECT_FALSE(scaler->adBtn->activeSelf()) << "the pending show was cancelled";
}

}  // namespace shop_test
