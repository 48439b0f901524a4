// The shop panel and its tabs, the unlock managers, the feature-unlock panel, the loot box and
// the teaser.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilders.h"
#include "shop/FeatureUnlockPanel.h"
#include "weapons/LootBoxSystem.h"
#include "weapons/PunchItem.h"
#include "shop/PunchUnlockingManager.h"
#include "shop/RandomItemShower.h"
#include "shop/ShopPanel.h"
#include "shop/ShopReports.h"
#include "shop/SkinUnlockingManager.h"
#include "shop/TabSystem.h"
#include "shop/Variables.h"
#include "tests/shop/ShopFixture.h"

namespace shop_test {

using Ui::FeatureUnlockPanel;
using Ui::ShopPanel;
using Ui::TabItem;
using Ui::TabSystem;

// Fixture for the panel tests. Each test calls BuildPanel() and only then Start(), so every
// reference the panel and its tabs use is filled in before the scene runs. After Restart() both
// calls are needed again, and BuildPanel() overwrites panel and tabs so that the pointers refer to
// the new objects.
class PanelTest : public ShopTest {
 protected:
  // The panel with two tabs and a selection bar, and the tutorial hand.
  void BuildPanel() {
    engine::SceneObject* p = engine::SceneObject::Create("ShopPanel", Root()->transform());
    panel = p->AddComponent<ShopPanel>();
    panel->shopPanel = p->AddComponent<engine::CanvasGroup>();
    panel->handTut = engine::SceneObject::Create("Hand", p->transform());
    panel->backBtn = engine::SceneObject::Create("Back", p->transform());
    panel->shopBtn = engine::SceneObject::Create("ShopButton", Root()->transform());
    tabs = engine::SceneObject::Create("Tabs", p->transform())->AddComponent<TabSystem>();
    tabs->animatingBar = engine::SceneObject::Create("Bar", tabs->transform())->AddComponent<engine::Image>();
    for (int i = 0; i < 2; ++i) {
      engine::SceneObject* t = engine::SceneObject::Create("Tab" + std::to_string(i), tabs->transform());
      auto* item = t->AddComponent<TabItem>();
      item->associatedTab = engine::SceneObject::Create("Page" + std::to_string(i), p->transform())->AddComponent<engine::CanvasGroup>();
      item->activeBtn = t->transform();
      item->animatingBarPos = engine::SceneObject::Create("BarPos", t->transform())->transform();
      // The bar's resting places are 200 units apart: x = 0 for tab 0 and x = 200 for tab 1. The
      // bar animation test compares the bar's final position with the second value.
      item->animatingBarPos->SetPosition({i * 200.0f, 0, 0});
      item->selectedIndicator = engine::SceneObject::Create("Indicator", t->transform());
      tabs->allTabs.emplace_back(item);
    }
  }
  // The index of the one tab that is both marked active and has a fully opaque page. No such tab,
  // or two at once, gives -1, so a test that expects 0 or 1 also proves that the other page is not
  // showing. A page still fading in, with alpha below 1, does not count either.
  int ShownTab() const {
    int shown = -1, count = 0;
    for (size_t i = 0; i < tabs->allTabs.size(); ++i)
      if (tabs->allTabs[i]->isActive && tabs->allTabs[i]->associatedTab->alpha == 1) {
        shown = static_cast<int>(i);
        ++count;
      }
    return count == 1 ? shown : -1;
  }
  // Not owned: the scene under Root() holds both objects, and the pointers are valid only from
  // BuildPanel() until the next Restart().
  ShopPanel* panel = nullptr;
  TabSystem* tabs = nullptr;
};

TEST_F(PanelTest, OpeningShowsTheTabOfThePremiumState) {
  BuildPanel();
  Start();
  // Tab 0 shows before the panel has been opened at all, so the first pass of the loop, with
  // premium 1, has to make a real switch.
  EXPECT_EQ(ShownTab(), 0);
  Seconds(1);
  // Each value differs from the tab left showing by the step before (0, then 1, 0, 1), so an
  // OpenPanel() that kept the old tab would fail in every pass. The value doubles as the expected
  // tab index.
  for (int premium : {1, 0, 1}) {
    SCOPED_TRACE(premium);
    PrefsData::IsPlayingWithPremiumControls = premium;
    panel->OpenPanel();
    // Checked before any time runs: the page has to change within OpenPanel() itself, not at the
    // end of the bar's animation.
    EXPECT_EQ(ShownTab(), premium);
    Seconds(1);
    panel->ClosePanel();
    Seconds(0.5f);
  }
}

TEST_F(PanelTest, TabTapsDuringTheBarAnimationAreIgnored) {
  BuildPanel();
  Start();
  Seconds(1);
  tabs->EnableTabAt(1);
  // The page switches at once while the bar is still travelling, which is why ShownTab() is
  // already 1 although IsSwitching() is true.
  EXPECT_EQ(ShownTab(), 1);
  EXPECT_TRUE(tabs->IsSwitching());
  tabs->EnableTabAt(0);
  EXPECT_EQ(ShownTab(), 1) << "ignored mid-switch";
  Seconds(1);
  EXPECT_FALSE(tabs->IsSwitching());
  EXPECT_NEAR(tabs->animatingBar->transform()->position().x, 200, 0.5f) << "the bar rests under tab 1";
  EXPECT_EQ(tabs->animatingBar->fillOrigin, 1);
  tabs->EnableTabAt(1);
  EXPECT_FALSE(tabs->IsSwitching()) << "the active tab does nothing";
  // Accepted without a wait, because the tap on the active tab just before it started no animation
  // that would block this one.
  tabs->EnableTabAt(0);
  EXPECT_EQ(ShownTab(), 0);
}

TEST_F(PanelTest, ReopeningDuringATabAnimationStillShowsATab) {
  BuildPanel();
  Start();
  Seconds(1);
  tabs->EnableTabAt(1);
  ASSERT_TRUE(tabs->IsSwitching());
  // Closing in the middle of the switch leaves tab 1 active with its animation unfinished. A tap
  // on tab 0 would be ignored in this state, but OpenPanel() must still get through to the tab of
  // the premium state.
  panel->ClosePanel();
  PrefsData::IsPlayingWithPremiumControls = 0;
  panel->OpenPanel();
  EXPECT_EQ(ShownTab(), 0);
  // The second look, after the animation time has passed, catches a leftover of the interrupted
  // switch bringing tab 1 back or leaving the tabs locked.
  Seconds(1);
  EXPECT_FALSE(tabs->IsSwitching());
  EXPECT_EQ(ShownTab(), 0);
}

TEST_F(PanelTest, TutorialHandGoesForGoodAfterTheFirstRealChoice) {
  BuildPanel();
  Start();
  EXPECT_TRUE(panel->handTut->activeSelf());
  // The back button is hidden while the hand is up, so the player is led to a choice and not out
  // of the shop.
  EXPECT_FALSE(panel->backBtn->activeSelf());
  panel->OpenPanel();
  Seconds(0.5f);
  // The first weapon selection after a start must change nothing: the panel stays open, the hand
  // stays up and no key is stored. Only the second one counts as a choice, so both events are sent
  // here in this order.
  GameEvents::SelectPunchEvent.Send(0, PunchType::Simple);  // the automatic selection at start
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_TRUE(panel->handTut->activeSelf());
  EXPECT_FALSE(engine::Store::HasKey("TutShown"));
  GameEvents::SelectPunchEvent.Send(1, PunchType::SpiderMan);  // the player's pick
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_FALSE(panel->handTut->activeSelf());
  EXPECT_EQ(engine::Store::GetInt("TutShown"), 1);

  // The next game start shows no hand.
  Restart();
  // Written explicitly so that the new start finds the key whatever Restart() does to the store.
  // It has to come before Start(), as the hand's state is checked straight after it.
  engine::Store::SetInt("TutShown", 1);
  BuildPanel();
  Start();
  EXPECT_FALSE(panel->handTut->activeSelf());
}

// Skins have no automatic selection to skip, so unlike SelectPunchEvent the very first
// SelectSkinEvent closes the panel and stores the tutorial key.
TEST_F(PanelTest, SkinChoiceClosesEvenAsTheFirstSelection) {
  BuildPanel();
  Start();
  panel->OpenPanel();
  GameEvents::SelectSkinEvent.Send(1, SkinType::Viking);
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_EQ(engine::Store::GetInt("TutShown"), 1);
}

TEST_F(PanelTest, ShopButtonFollowsTheLootBoxSwitch) {
  for (bool show : {true, false}) {
    Restart();
    // Set after Restart() and before Start(), so the panel reads this pass's value when it comes
    // up.
    PlayerPrefsHandler::ShowLootBox = show;
    BuildPanel();
    Start();
    EXPECT_EQ(panel->shopBtn->activeSelf(), show);
  }
  // The switch is static and the loop leaves it false, which would carry over into later tests.
  PlayerPrefsHandler::ResetToDefaults();
}

// --------------------------------------------------------------------------- unlock managers

class UnlockTest : public ShopTest {
 protected:
  // The order of the sequence matters: GetCurPunchSpawningIndex is a position in punchesData, and
  // only the entry at that position is up for unlocking. Call it before Start().
  Managers::PunchUnlockingManager* BuildPunchManager(const std::vector<WeaponSpec>& sequence) {
    auto* m = engine::SceneObject::Create("PunchUnlocking", Root()->transform())->AddComponent<Managers::PunchUnlockingManager>();
    for (const WeaponSpec& w : sequence) m->punchesData.emplace_back(NewWeaponData(w));
    return m;
  }
  // Completes the level being played the way the level flow counts it: checks first, then +1.
  void CompleteLevel() {
    // The managers must see the number of the level just completed. With the count raised first, a
    // weapon set to level 3 would come after level 2.
    GameEvents::GameActionEvent.Send(Enums::GameState::LevelComplete);
    PrefsData::GetLevelCount = PrefsData::GetLevelCount + 1;
  }
};

TEST_F(UnlockTest, WeaponsUnlockAtExactlyTheirLevels) {
  BuildPunchManager({{PunchType::SpiderMan, 3}, {PunchType::Arrow, 6}, {PunchType::Canon, 10}});
  Start();
  std::vector<std::pair<int, size_t>> unlocksAfter;  // level count completed, unlocks so far
  for (int level = 1; level <= 10; ++level) {
    CompleteLevel();
    unlocksAfter.push_back({level, probe->punchUnlocks.size()});
  }
  EXPECT_EQ(probe->punchUnlocks, (std::vector<PunchType>{PunchType::SpiderMan, PunchType::Arrow, PunchType::Canon}));
  // Entry i holds the state after level i + 1: index 1 is after level 2 (nothing yet), index 2
  // after level 3 (the first weapon) and index 5 after level 6 (the second).
  EXPECT_EQ(unlocksAfter[1].second, 0u);
  EXPECT_EQ(unlocksAfter[2].second, 1u);
  EXPECT_EQ(unlocksAfter[5].second, 2u);
  // Three is one past the last of the three entries, the position that means nothing is left. The
  // further completion below must not read an entry there.
  EXPECT_EQ(PrefsData::GetCurPunchSpawningIndex, 3);
  GameEvents::GameActionEvent.Send(Enums::GameState::LevelDone);
  CompleteLevel();
  EXPECT_EQ(probe->punchUnlocks.size(), 3u) << "the end of the sequence stops it";
}

TEST_F(UnlockTest, LootBoxHandOutMovesTheSequenceOn) {
  BuildPunchManager({{PunchType::SpiderMan, 3}, {PunchType::Arrow, 6}});
  Start();
  PrefsData::GetLevelCount = 2;
  // With the index already on the bow, completing level 3 gives nothing, although the first weapon
  // is set to that level. The bow still waits for its own level 6 and does not move forward.
  PrefsData::GetCurPunchSpawningIndex = 1;  // the loot box gave the first weapon at level 2
  CompleteLevel();  // 2
  CompleteLevel();  // 3
  EXPECT_TRUE(probe->punchUnlocks.empty());
  for (int i = 0; i < 3; ++i) CompleteLevel();  // 4, 5, 6
  EXPECT_EQ(probe->punchUnlocks, (std::vector<PunchType>{PunchType::Arrow}));
}

TEST_F(UnlockTest, PremiumOrPassedEntryStopsTheSequence) {
  // The premium entry holds the index at 0, so the bow behind it is not handed out even though the
  // completions run past its level 3.
  BuildPunchManager({{PunchType::MagicWand, 2, true}, {PunchType::Arrow, 3}});
  Start();
  for (int i = 0; i < 5; ++i) CompleteLevel();
  EXPECT_TRUE(probe->punchUnlocks.empty());
  EXPECT_EQ(PrefsData::GetCurPunchSpawningIndex, 0);
}

TEST_F(UnlockTest, SkinsUnlockInSequenceAndAPassedOneBlocks) {
  auto* m = engine::SceneObject::Create("SkinUnlocking", Root()->transform())->AddComponent<Managers::SkinUnlockingManager>();
  // Owns the entries, as the manager is given only d.get(). The vector has to stay alive through
  // every CompleteLevel() below; moving a unique_ptr into it leaves the entry's address unchanged.
  std::vector<std::unique_ptr<SkinsData>> data;
  for (auto [type, level] : {std::pair{SkinType::Viking, 2}, std::pair{SkinType::Pirate, 4}}) {
    auto d = std::make_unique<SkinsData>();
    d->skinType = type;
    d->levelToUnlockAfter = level;
    d->uniqueId = "Skin_" + engine::EnumName(type);
    m->skinsData.emplace_back(d.get());
    data.push_back(std::move(d));
  }
  Start();
  EXPECT_EQ(Managers::SkinUnlockingManager::Instance.get(), m);
  for (int i = 0; i < 5; ++i) CompleteLevel();
  EXPECT_EQ(probe->skinUnlocks, (std::vector<SkinType>{SkinType::Viking, SkinType::Pirate}));

  // Starting past the first entry's level: nothing unlocks, the later one is blocked too.
  probe->skinUnlocks.clear();
  PrefsData::GetCurSkinSpawningIndex = 0;
  // The five completions count levels 3 to 7, so level 4 of the second skin is reached. It stays
  // locked because the index still points to the first skin, whose level 2 is already behind.
  PrefsData::GetLevelCount = 3;
  for (int i = 0; i < 5; ++i) CompleteLevel();
  EXPECT_TRUE(probe->skinUnlocks.empty());
}

// ------------------------------------------------------------------- feature-unlock panel

TEST_F(ShopTest, FeaturePanelCountsAdsAfterTheCardAndClosesOnTheLastOne) {
  BuildWeaponShop(FiveWeapons());
  engine::SceneObject* p = engine::SceneObject::Create("FeaturePanel", Root()->transform());
  auto* panel = p->AddComponent<FeatureUnlockPanel>();
  panel->canvasGroup = p->AddComponent<engine::CanvasGroup>();
  panel->backBtn = engine::SceneObject::Create("Back", p->transform());
  panel->backBtn->SetActive(false);  // the scene's state before the first ShowPanel
  panel->frameRect = engine::SceneObject::Cast<engine::RectTransform>(
      engine::ui::CreateImage("Frame", p->transform(), {400, 600})->transform());
  panel->framePosition = {0, 900};
  panel->btnPosition = {0, -900};
  // Walks over the addresses of the panel's two button fields, so both get the same build and each
  // controller lands in its own field.
  for (auto* slot : {&panel->rewardControllingBtn, &panel->playMoreLevelsBtn}) {
    engine::SceneObject* b = engine::SceneObject::Create("Button", p->transform());
    auto* rc = b->AddComponent<Ui::RewardController>();
    rc->watchedAdsText = engine::SceneObject::Create("Label", b->transform())->AddComponent<engine::Text>();
    *slot = rc;
  }
  // This is the 2 in the "2/6" expected from the play-on button: levels reached out of the bow's
  // level 6. The other button counts watched ads, also out of 6, and starts at 0.
  PrefsData::GetLevelCount = 2;
  Start();
  panel->ShowPanel(cards[2]);  // the bow: 6 ads, level 6
  EXPECT_EQ(panel->rewardControllingBtn->watchedAdsText->GetText(), "0/6");
  EXPECT_EQ(panel->playMoreLevelsBtn->watchedAdsText->GetText(), "2/6");
  EXPECT_FALSE(panel->backBtn->activeSelf());
  Seconds(0.6f);
  EXPECT_TRUE(panel->backBtn->activeSelf()) << "back works once the panel is in";

  for (int i = 1; i <= 6; ++i) {
    // The result call carries only success or failure, so the weapon the ad was watched for has to
    // be named here before each one.
    Helpers::Variables::RewardedItemType = PunchType::Arrow;
    Systems::ShopReports::OnRewardedAdResult(true);
    // The sixth ad also unlocks the weapon and closes the panel, so its label is checked after the
    // loop together with those effects.
    if (i < 6) {
      EXPECT_EQ(panel->rewardControllingBtn->watchedAdsText->GetText(), std::to_string(i) + "/6");
    }
  }
  EXPECT_EQ(panel->rewardControllingBtn->watchedAdsText->GetText(), "6/6");
  EXPECT_FALSE(panel->backBtn->activeSelf()) << "the completing ad closes the panel";
  EXPECT_FALSE(panel->canvasGroup->blocksRaycasts);
  EXPECT_TRUE(cards[2]->IsUnlocked());
  // Unlocking by ads also equips the weapon: the stored index becomes 2, the bow's place in the
  // shop.
  EXPECT_EQ(PrefsData::GetCurPunchIndex, 2);
}

// The panel names the weapon it offers and says what unlocks it: ads or its level, and for a
// premium weapon ads only, as its card says ("ADS ONLY"): no play-on count.
TEST_F(ShopTest, FeaturePanelNamesItsWeaponAndOffersAPremiumOneForAdsOnly) {
  BuildWeaponShop(FiveWeapons());
  engine::SceneObject* p = engine::SceneObject::Create("FeaturePanel", Root()->transform());
  // Only the texts and the play-on button are set up here. ShowPanel() has to cope with the canvas
  // group, frame, back button and ads button left unset.
  auto* panel = p->AddComponent<FeatureUnlockPanel>();
  panel->titleText = engine::SceneObject::Create("Title", p->transform())->AddComponent<engine::Text>();
  panel->hintText = engine::SceneObject::Create("Hint", p->transform())->AddComponent<engine::Text>();
  engine::SceneObject* b = engine::SceneObject::Create("PlayMore", p->transform());
  panel->playMoreLevelsBtn = b->AddComponent<Ui::RewardController>();
  panel->playMoreLevelsBtn->watchedAdsText = engine::SceneObject::Create("Label", b->transform())->AddComponent<engine::Text>();
  // Only this card is given a name label here. Its title uses the label's text, "FREEZER", while
  // the bow's title is expected to show the name of its type, "Arrow".
  cards[4]->nameText = engine::SceneObject::Create("Name", cards[4]->transform())->AddComponent<engine::Text>();
  cards[4]->nameText->SetText("FREEZER");
  PrefsData::GetLevelCount = 30;  // past the freezer's level 24: still locked
  Start();
  struct Case {
    PunchShopItem* card;
    const char* title;
    bool playOn;
    const char* hint;
  };
  // The premium card comes before and after the ordinary one, so the play-on button must be
  // hidden, brought back and hidden again. A ShowPanel() that only ever hid it would fail on the
  // second case.
  for (const Case& c : {Case{cards[4], "NEW WEAPON: FREEZER", false, FeatureUnlockPanel::kAdsOnlyHint},
                        Case{cards[2], "NEW WEAPON: Arrow", true, FeatureUnlockPanel::kProgressHint},
                        Case{cards[4], "NEW WEAPON: FREEZER", false, FeatureUnlockPanel::kAdsOnlyHint}}) {
    SCOPED_TRACE(c.title);
    panel->ShowPanel(c.card);
    EXPECT_EQ(panel->titleText->GetText(), c.title);
    EXPECT_EQ(b->activeSelf(), c.playOn);
    EXPECT_EQ(panel->hintText->GetText(), c.hint);
  }
  EXPECT_FALSE(cards[4]->IsUnlocked());
}

// -------------------------------------------------------------------- loot box and teaser

TEST_F(ShopTest, LootBoxIsInactiveFromTheFirstFrameWhenSwitchedOff) {
  for (bool show : {true, false}) {
    Restart();
    PlayerPrefsHandler::ShowLootBox = show;
    auto* box = engine::SceneObject::Create("LootBox", Root()->transform())->AddComponent<Systems::LootBoxSystem>();
    Start();
    EXPECT_EQ(box->sceneObject()->activeSelf(), show);
  }
  PlayerPrefsHandler::ResetToDefaults();
}

TEST_F(ShopTest, TeaserShowsItsItemsInOrderOneSecondEach) {
  auto* teaser = engine::SceneObject::Create("Teaser", Root()->transform())->AddComponent<Ui::RandomItemShower>();
  std::vector<engine::SceneObject*> items;
  for (int i = 0; i < 3; ++i) {
    items.push_back(engine::SceneObject::Create("Item" + std::to_string(i), teaser->transform()));
    teaser->listOfItems.emplace_back(items.back());
  }
  Start();
  std::vector<int> shown;
  // Five samples one second apart over three items, so the last two show the round starting again
  // from item 0.
  for (int step = 0; step < 5; ++step) {
    // Stays -1 when no item is showing, which matches none of the expected values, so a gap
    // between two items fails the test.
    int active = -1;
    for (int i = 0; i < 3; ++i)
      if (items[static_cast<size_t>(i)]->activeSelf()) active = i;
    shown.push_back(active);
    Seconds(1);
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1}));
}

}  // namespace shop_test

namespace shop_test {

// Counts RecycleMe calls (a reusable piece of the loot box).
class ReusableProbe : public engine::Behaviour, public Interfaces::IReusable {
  SMK_CLASS(ReusableProbe, engine::Behaviour)
 public:
  int recycled = 0;
  void RecycleMe() override { ++recycled; }
};

// Records the loot box opening: how often it was announced and the transform sent with the latest
// announcement. It listens only while enabled, and OnDisabled() undoes exactly what OnEnabled()
// registered, so the event does not keep calling a probe that is switched off.
class LootProbe : public engine::Behaviour {
  SMK_CLASS(LootProbe, engine::Behaviour)
 public:
  int opened = 0;
  engine::Transform* at = nullptr;
  void OnEnabled() override { GameEvents::LootBoxOpenEvent.Listen(this, &LootProbe::Opened); }
  void OnDisabled() override { GameEvents::LootBoxOpenEvent.Remove(this, &LootProbe::Opened); }
  void Opened(engine::Transform* t, engine::Texture*) {
    ++opened;
    at = t;
  }
};

TEST_F(ShopTest, LootBoxRecyclesItsPiecesWhenOpened) {
  auto* box = engine::SceneObject::Create("LootBox", Root()->transform())->AddComponent<Systems::LootBoxSystem>();
  auto* piece = engine::SceneObject::Create("Plank", box->transform())->AddComponent<ReusableProbe>();
  auto* hidden = engine::SceneObject::Create("Hidden", box->transform());
  // Switched off before the component is added, so the piece on it has not been enabled by the
  // time Start() runs.
  hidden->SetActive(false);
  auto* inactivePiece = hidden->AddComponent<ReusableProbe>();
  Start();
  box->Recycle();
  box->Recycle();
  // Two calls give two: a piece stays in the box's list after being recycled and can be used
  // again.
  EXPECT_EQ(piece->recycled, 2);
  EXPECT_EQ(inactivePiece->recycled, 0) << "only pieces enabled when the box was made";
}

TEST_F(ShopTest, WeaponPickupRevealsItselfOnceAndGoesAway) {
  auto* loot = engine::SceneObject::Create("LootProbe", Root()->transform())->AddComponent<LootProbe>();
  auto* item = engine::SceneObject::Create("Pickup", Root()->transform())->AddComponent<Systems::PunchItem>();
  item->typeOfPunch = PunchType::Canon;
  // Used in place of item once the pickup may be gone: the Ref turns false when the object is
  // destroyed, while a raw pointer would be left dangling.
  engine::Ref<engine::SceneObject> itemObject(item->sceneObject());
  Start();
  Seconds(0.9f);
  EXPECT_EQ(loot->opened, 0);
  EXPECT_TRUE(probe->punchUnlocks.empty());
  // The two waits bracket the reveal: nothing at 0.9 seconds, done by 1.1.
  Seconds(0.2f);
  EXPECT_EQ(loot->opened, 1);
  // The event carries the pickup's own transform, so whoever listens learns where the reveal takes
  // place.
  EXPECT_EQ(loot->at, itemObject->transform());
  EXPECT_EQ(probe->punchUnlocks, (std::vector<PunchType>{PunchType::Canon}));
  Seconds(0.3f);
  EXPECT_NEAR(itemObject->transform()->localScale().x, 0, 1e-4f) << "shrunk away";
  // This brings the total to about 3.4 seconds, past the removal at about 3. The last check then
  // confirms that shrinking and removal did not announce the weapon again.
  Seconds(2);
  EXPECT_FALSE(itemObject) << "removed two seconds after the reveal";
  EXPECT_EQ(probe->punchUnlocks.size(), 1u);
}

}  // namespace shop_test

SMK_REGISTER(shop_test::ReusableProbe, "Tests.Shop.ReusableProbe") {}
SMK_REGISTER(shop_test::LootProbe, "Tests.Shop.LootProbe") {}
