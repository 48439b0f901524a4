// The age screen's rules and the per-weapon help texts.
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "menus/HelpTextShower.h"
#include "menus/NeutralAgeScreenPanel.h"
#include "tests/menus/MenusFixture.h"

using namespace menus_test;
using Ui::HelpTextShower;
using Ui::NeutralAgeScreenPanel;

namespace {

class AgeScreenTest : public MenusTest {
 protected:
  NeutralAgeScreenPanel* MakePanel() {
    engine::SceneObject* o = engine::SceneObject::Create("KeptMenus");
    // Kept inactive until agePanel is set, so the component does not start up with the field still
    // empty.
    o->SetActive(false);
    auto* group = engine::SceneObject::Create("AgePanel", o->transform())->AddComponent<engine::CanvasGroup>();
    auto* p = o->AddComponent<NeutralAgeScreenPanel>();
    p->agePanel = group;
    o->SetActive(true);
    Frame();
    return p;
  }
};

TEST_F(AgeScreenTest, ShownOnlyForAnOrganicInstallWhileTheRemoteSwitchIsOnAndOnlyOnce) {
  struct Case {
    bool organic, paneOn, askedBefore, shown;
  } cases[] = {
      {false, true, false, false},  // attribution says nothing: no screen
      {true, false, false, false},  // remote switch off
      {true, true, true, false},    // accepted on an earlier launch
      {true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "organic " << c.organic << ", pane " << c.paneOn << ", asked " << c.askedBefore);
    // Each row gets a fixture of its own. Row three stores HasAskedForAge and row four expects the
    // screen to show, so the flag must not carry over between them.
    TearDown();
    SetUp();
    MakeAnalytics();
    PlayerPrefsHandler::IsToShowAgePane = c.paneOn;
    if (c.askedBefore) PrefsData::HasAskedForAge = 1;
    NeutralAgeScreenPanel* p = MakePanel();
    // Building the panel and running a frame shows nothing, even in the last row; the screen waits
    // for the event.
    EXPECT_FALSE(p->IsShown());
    if (c.organic) GameEvents::OrganicUserDetected.Send();
    EXPECT_EQ(p->IsShown(), c.shown);
    // The journal entry follows the screen: one when it is shown, none when any of the three
    // conditions holds it back.
    EXPECT_EQ(Journaled("Firebase", "LogEvent", "Before_Privacy"), c.shown ? 1 : 0);
  }
}

TEST_F(AgeScreenTest, AcceptingHidesItForGoodAndItsObjectIsKeptAcrossScenes) {
  PlayerPrefsHandler::IsToShowAgePane = true;
  NeutralAgeScreenPanel* p = MakePanel();
  EXPECT_EQ(p->sceneObject()->scene(), engine::World::Get().persistentScene());
  GameEvents::OrganicUserDetected.Send();
  ASSERT_TRUE(p->IsShown());
  EXPECT_FLOAT_EQ(p->agePanel->alpha, 1);
  p->HidePanel();
  EXPECT_FALSE(p->IsShown());
  EXPECT_FLOAT_EQ(p->agePanel->alpha, 0);
  EXPECT_EQ(static_cast<int>(PrefsData::HasAskedForAge), 1);
  // The same event in the same launch must not bring the screen back. The askedBefore row above
  // covers the other path, where the flag is set before the panel exists.
  GameEvents::OrganicUserDetected.Send();
  EXPECT_FALSE(p->IsShown());
}

class HelpTextTest : public MenusTest {
 protected:
  // One help text per weapon, as the game scene holds them: texts start hidden, the weapon
  // chosen at start shows its own.
  void MakeTexts() {
    // A test that replays a launch calls this twice. The pointers from the first call died with
    // World's Reset, so they are dropped before the new ones go in.
    shower.clear();
    for (PunchType type : {PunchType::Simple, PunchType::Knife, PunchType::Freezer}) {
      engine::SceneObject* o = engine::SceneObject::Create("Help");
      auto* text = engine::SceneObject::Create("Text", o->transform());
      text->SetActive(false);
      auto* h = o->AddComponent<HelpTextShower>();
      h->punchTypeForThisText = type;
      h->helpText = text;
      h->text = text->AddComponent<engine::Text>();
      h->text->text = "first";
      if (type == PunchType::Freezer) {
        // The freezer alone gets the special flag and a second text, so the tests can tell its
        // reaction to hits and freezes from that of the plain weapons.
        h->isSpecialController = true;
        h->alternateText = "then";
      }
      shower[type] = h;
    }
    Frame();
  }
  // The event carries the weapon twice, as a number and as the enum; both come from t here so that
  // they agree.
  static void Select(PunchType t) { GameEvents::SelectPunchEvent.Send(static_cast<int>(t), t); }
  bool Showing(PunchType t) { return shower[t]->IsShowing(); }
  // Not owned: the world holds the components, and the pointers are valid until its next Reset.
  std::map<PunchType, HelpTextShower*> shower;
};

TEST_F(HelpTextTest, ARetiredTextStaysHiddenForThatWeaponOnlyAcrossLaunches) {
  std::string dir = (std::filesystem::temp_directory_path() / "smk-menus-XXXXXX").string();
  // mkdtemp replaces the X's inside dir's own buffer, so from here on dir holds the real folder
  // name.
  ASSERT_TRUE(mkdtemp(dir.data()));
  ASSERT_TRUE(engine::Store::Open(dir));
  MakeTexts();
  Select(PunchType::Simple);
  EXPECT_TRUE(Showing(PunchType::Simple));
  EXPECT_FALSE(Showing(PunchType::Knife));
  GameEvents::PunchHitEvent.Send();
  EXPECT_FALSE(Showing(PunchType::Simple));
  EXPECT_TRUE(PrefsData::HasShownTextFor(PunchType::Simple));
  // Read from the store directly, under the key the flag is saved by: "IsShown" followed by the
  // weapon's name.
  EXPECT_EQ(engine::Store::GetInt("IsShownSimple", 0), 1);

  // the next launch: the stored file stays, everything else is new
  engine::World::Get().Reset();
  // The 1 written above reads as the default 0 because Reset closed the store. What the second
  // launch sees must therefore come from the reopened file, not from memory.
  ASSERT_EQ(engine::Store::GetInt("IsShownSimple", 0), 0) << "the store's file is closed";
  ASSERT_TRUE(engine::Store::Open(dir));
  MakeTexts();
  Select(PunchType::Simple);
  EXPECT_FALSE(Showing(PunchType::Simple));
  Select(PunchType::Knife);
  EXPECT_TRUE(Showing(PunchType::Knife)) << "another weapon's text is untouched";
  EXPECT_FALSE(PrefsData::HasShownTextFor(PunchType::Knife));
  // Closes the store before its folder is deleted.
  engine::World::Get().Reset();
  std::filesystem::remove_all(dir);
}

TEST_F(HelpTextTest, ATakeDownOrTheLevelsEndRetiresItAndOnlyTheShowingTextIsRetired) {
  MakeTexts();
  Select(PunchType::Knife);
  GameEvents::GameActionEvent.Send(GameState::LevelDone);
  EXPECT_TRUE(Showing(PunchType::Knife)) << "LevelDone is not the end";
  // Both texts built for Knife and Simple hear this, but Knife's alone is showing, so Knife's flag
  // alone is set.
  GameEvents::GameActionEvent.Send(GameState::LevelComplete);
  EXPECT_FALSE(Showing(PunchType::Knife));
  EXPECT_TRUE(PrefsData::HasShownTextFor(PunchType::Knife));
  EXPECT_FALSE(PrefsData::HasShownTextFor(PunchType::Simple)) << "a hidden text is not retired";

  Select(PunchType::Simple);
  // The payload is null, so the text has to retire on the event alone.
  GameEvents::HitReceive.Send(nullptr);
  EXPECT_FALSE(Showing(PunchType::Simple));
  EXPECT_TRUE(PrefsData::HasShownTextFor(PunchType::Simple));
}

TEST_F(HelpTextTest, AFreezerTextChangesWhenAFreezeHappensAndSurvivesAttacks) {
  MakeTexts();
  Select(PunchType::Freezer);
  // The same hit retires the Simple text in the first test; here isSpecialController is set, so
  // the text stays up.
  GameEvents::PunchHitEvent.Send();
  EXPECT_TRUE(Showing(PunchType::Freezer));
  GameEvents::FreezeObject.Send();
  EXPECT_EQ(shower[PunchType::Freezer]->text->text, "then");
  // A text without the special flag keeps its first words when something freezes.
  EXPECT_EQ(shower[PunchType::Simple]->text->text, "first");
  // Sent again after the change, since the alternate text must outlast attacks just as the first
  // one did.
  GameEvents::PunchHitEvent.Send();
  EXPECT_TRUE(Showing(PunchType::Freezer));
  // A take-down still retires it, and the flag is stored as for the other weapons.
  GameEvents::HitReceive.Send(nullptr);
  EXPECT_FALSE(Showing(PunchType::Freezer));
  EXPECT_TRUE(PrefsData::HasShownTextFor(PunchType::Freezer));
}

}  // namespace
