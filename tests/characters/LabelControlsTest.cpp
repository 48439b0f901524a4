// The name label's controls (title toggles, name drop-down, sash) and the in-level weapon
// drop-down panel.
#include "characters/DropDownComponent.h"
#include "characters/NameDropDown.h"
#include "characters/NameLabelPanel.h"
#include "characters/Sashes.h"
#include "characters/TitleSelection.h"
#include "core/PlayerPrefsHandler.h"
#include "core/PrefsData.h"
#include "engine/render/TextMesh.h"
#include "engine/tweens/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilders.h"
#include "tests/characters/RagdollFixture.h"

namespace ragdoll_test {
namespace {

using Torvik::Smackaroo::Scripts::Components::Sashes;
using Torvik::Smackaroo::Scripts::Enums::GameState;
using Torvik::Smackaroo::Scripts::Enums::PunchType;
using Torvik::Smackaroo::Scripts::Helpers::PlayerPrefsHandler;
using Torvik::Smackaroo::Scripts::Helpers::PrefsData;
using Torvik::Smackaroo::Scripts::Ui::DropDownComponent;
using Torvik::Smackaroo::Scripts::Ui::NameDropDown;
using Torvik::Smackaroo::Scripts::Ui::NameLabelPanel;
using Torvik::Smackaroo::Scripts::Ui::TitleSelection;

// Counts calls and ignores what they were for; tests compare the count before and after an action
// to see how often it was announced.
struct Counter {
  int n = 0;
  void Hear() { ++n; }
};
// Keeps the values in the order they came, so that a test can tell an opening followed by a
// closing from the reverse or from a repeat.
struct PanelEvents {
  std::vector<bool> opened;
  void Hear(bool v) { opened.push_back(v); }
};

class LabelControlsTest : public RagdollTest {
 protected:
  void SetUp() override {
    RagdollTest::SetUp();
    namespace fs = std::filesystem;
    fs::path sounds = TestAssets() / "Resources" / "Sounds";
    std::error_code ec;
    // The click sound is a copy of another test sound, since only whether it plays matters. An
    // existing copy is kept, so each test can run this again.
    fs::copy_file(sounds / "HitPerson.wav", sounds / "BtnPress.wav", fs::copy_options::skip_existing, ec);
    SceneObject* holder = SceneObject::Create("BtnPress", audioManager->transform());
    auto* source = holder->AddComponent<AudioSource>();
    source->playOnAwake = false;
    // The same source is registered twice: in `sources`, where the tests stop it by name, and in
    // the audio manager's list, where the game code's request for BtnPress finds it.
    sources["BtnPress"] = source;
    audioManager->sounds.push_back({"BtnPress", source, 0.5f, 1, false});
    GameEvents::OnLabelUpdated.Listen(&labelUpdates, &Counter::Hear);
    canvas = ui::CreateCanvas("Canvas");
  }
  void TearDown() override {
    // The event outlives the fixture, so the listener has to go before labelUpdates is destroyed;
    // a later test's label update would otherwise call into a dead object.
    GameEvents::OnLabelUpdated.Remove(&labelUpdates, &Counter::Hear);
    RagdollTest::TearDown();
  }

  NameDropDown* NameList(const std::vector<std::string>& names) {
    SceneObject* o = SceneObject::Create("NameDropDown", canvas);
    // Inactive until the caption, default text and options are set, because the list picks its
    // stored name when it starts and needs the options for that.
    o->SetActive(false);
    auto* d = o->AddComponent<NameDropDown>();
    d->captionText = ui::CreateText("Caption", o->transform(), "", {200, 40});
    d->defaultText = "Choose a name";
    d->AddOptions(names);
    o->SetActive(true);
    return d;
  }
  std::string Caption(NameDropDown* d) { return d->captionText->GetText(); }

  Counter labelUpdates;
  RectTransform* canvas = nullptr;
};

TEST_F(LabelControlsTest, TitleTogglesNeverLeaveTwoOnAndLoadingIsNoChoice) {
  PrefsData::SelectedTitle = std::string("My");
  PrefsData::SelectedPunchingName = std::string("Bob");
  NameDropDown* names = NameList({"None", "Ann", "Bob"});
  SceneObject* o = SceneObject::Create("Titles", canvas);
  o->SetActive(false);
  auto* titles = o->AddComponent<TitleSelection>();
  Toggle* none = ui::CreateToggle("None", o->transform(), "None");
  Toggle* my = ui::CreateToggle("My", o->transform(), "My");
  Toggle* your = ui::CreateToggle("Your", o->transform(), "Your");
  none->SetIsOnWithoutNotify(true);  // as the panel was saved
  titles->noneToggle = none;
  titles->myToggle = my;
  titles->yourToggle = your;
  titles->nameDropDown = names;
  o->SetActive(true);
  Step();
  // The name list clicks once when it starts. That sound is cut off here so that the check below
  // does not take it for a title choice.
  sources["BtnPress"]->Stop();  // the drop-down's own start-up sound
  Step();

  // The order is none, my, your, as in the expected vectors below.
  auto on = [&] { return std::vector<bool>{none->isOn(), my->isOn(), your->isOn()}; };
  EXPECT_EQ(on(), (std::vector<bool>{false, true, false})) << "loading shows the stored title";
  EXPECT_FALSE(Playing("BtnPress")) << "loading is not a choice";
  EXPECT_EQ(std::string(PrefsData::SelectedTitle), "My");
  EXPECT_EQ(Caption(names), "My Bob");

  struct Case {
    Toggle* tap;
    const char* stored;
    std::vector<bool> on;
    const char* caption;
  };
  // Each tap starts with another toggle on, so it must also switch that one off: My to Your, Your
  // to None, None back to My. With the title None the caption is the bare name, "Bob" and not
  // "None Bob".
  for (const Case& c : {Case{your, "Your", {false, false, true}, "Your Bob"}, Case{none, "None", {true, false, false}, "Bob"},
                        Case{my, "My", {false, true, false}, "My Bob"}}) {
    c.tap->SetIsOn(true);
    EXPECT_EQ(on(), c.on) << c.stored;
    EXPECT_EQ(std::string(PrefsData::SelectedTitle), c.stored);
    EXPECT_EQ(Caption(names), c.caption);
    EXPECT_TRUE(Playing("BtnPress"));
    sources["BtnPress"]->Stop();
  }
  my->SetIsOn(false);  // switching the chosen one off is no choice
  EXPECT_EQ(std::string(PrefsData::SelectedTitle), "My");
  EXPECT_FALSE(Playing("BtnPress"));
}

TEST_F(LabelControlsTest, TheNameListSelectsTheStoredNameAndStoresChoices) {
  struct Case {
    const char* stored;
    int expected;
  };
  // The id is the index among the options, so Bob gives 2. An empty or unlisted name falls back to
  // 0, the same as None.
  for (const Case& c : {Case{"Bob", 2}, Case{"None", 0}, Case{"", 0}, Case{"Zed", 0}}) {
    PrefsData::SelectedPunchingName = std::string(c.stored);
    NameDropDown* d = NameList({"None", "Ann", "Bob"});
    EXPECT_EQ(d->GetPreviousSelectedId(), c.expected) << c.stored;
    DestroyImmediate(d->sceneObject());
  }

  // The first frame shows the stored name and never changes it: a name from an older name
  // list (not among the options) is kept and shown, with no row marked.
  PrefsData::SelectedTitle = std::string("Your");
  struct Start {
    const char* stored;
    int value;
    const char* caption;
  };
  // Unlike GetPreviousSelectedId, which gives 0 for Zed, the started list holds -1 for it. The
  // difference matters: 0 would mark the None row and show the default text, hiding a name that is
  // still stored.
  for (const Start& c : {Start{"Ann", 1, "Your Ann"}, Start{"Zed", -1, "Your Zed"}, Start{"None", 0, "Choose a name"}}) {
    PrefsData::SelectedPunchingName = std::string(c.stored);
    NameDropDown* d = NameList({"None", "Ann", "Bob"});
    Step();
    EXPECT_EQ(d->value, c.value) << c.stored;
    EXPECT_EQ(Caption(d), c.caption) << c.stored;
    EXPECT_EQ(std::string(PrefsData::SelectedPunchingName), c.stored) << "the start-up choice keeps the stored name";
    DestroyImmediate(d->sceneObject());
  }

  PrefsData::SelectedPunchingName = std::string("Ann");
  NameDropDown* d = NameList({"None", "Ann", "Bob"});
  Step();
  EXPECT_TRUE(Playing("BtnPress"));

  // Taken after the start-up step, so that only the two selections below are counted, one
  // announcement each.
  int before = labelUpdates.n;
  EXPECT_TRUE(d->Select(2));
  EXPECT_EQ(std::string(PrefsData::SelectedPunchingName), "Bob");
  EXPECT_EQ(Caption(d), "Your Bob");
  EXPECT_EQ(labelUpdates.n, before + 1);
  d->Select(0);
  EXPECT_EQ(std::string(PrefsData::SelectedPunchingName), "None");
  EXPECT_EQ(Caption(d), "Choose a name") << "no name: the default text";
  EXPECT_EQ(labelUpdates.n, before + 2);
}

// The screen's panel builds the toggles and the name list from its own fields and wires them
// together: the stored choice shows, and a title or a name picked there is stored and announced.
TEST_F(LabelControlsTest, ThePanelBuildsWiredTogglesAndNameList) {
  PrefsData::SelectedTitle = std::string("My");
  PrefsData::SelectedPunchingName = std::string("Max");
  SceneObject* o = SceneObject::Create("NameRow", canvas);
  o->SetActive(false);
  auto* panel = o->AddComponent<NameLabelPanel>();
  // The names and default text must be set before the panel goes active, since it builds its
  // children from them at that point.
  panel->names = {"None", "Max", "Zoe"};
  panel->defaultText = "Pick one";
  o->SetActive(true);
  TitleSelection* titles = panel->titles();
  NameDropDown* names = panel->nameDropDown();
  ASSERT_TRUE(titles && names);
  ASSERT_TRUE(titles->noneToggle && titles->myToggle && titles->yourToggle);
  EXPECT_EQ(titles->nameDropDown.get(), names);
  // NameDropDown is itself a Dropdown, so looking for the base type must give this very component
  // and not a second, plain one beside it.
  EXPECT_EQ(names->sceneObject()->GetComponent<Dropdown>(), names) << "the name list replaces the plain drop-down";
  Step();
  EXPECT_TRUE(titles->myToggle->isOn());
  EXPECT_FALSE(titles->noneToggle->isOn() || titles->yourToggle->isOn());
  EXPECT_EQ(names->value, 1);
  EXPECT_EQ(Caption(names), "My Max");

  int before = labelUpdates.n;
  PointerEventData tap;
  // A click normally flips a toggle; on the chosen title that would leave none on, so it has to
  // stay as it is.
  titles->myToggle->OnPointerClick(tap);
  EXPECT_TRUE(titles->myToggle->isOn()) << "a tap on the chosen title leaves it on";
  EXPECT_EQ(std::string(PrefsData::SelectedTitle), "My");
  titles->yourToggle->OnPointerClick(tap);
  EXPECT_EQ(std::string(PrefsData::SelectedTitle), "Your");
  EXPECT_FALSE(titles->myToggle->isOn());
  EXPECT_EQ(Caption(names), "Your Max");
  EXPECT_TRUE(names->Select(2));
  EXPECT_EQ(std::string(PrefsData::SelectedPunchingName), "Zoe");
  EXPECT_EQ(Caption(names), "Your Zoe");
  // One announcement for the title Your and one for the name Zoe; the tap on My, already chosen,
  // adds none.
  EXPECT_EQ(labelUpdates.n, before + 2);
  names->Select(0);
  EXPECT_EQ(Caption(names), "Pick one");
}

TEST_F(LabelControlsTest, TheSashShowsTitleAndNameAndAnnouncesItself) {
  PrefsData::SelectedTitle = std::string("My");
  PrefsData::SelectedPunchingName = std::string("None");
  struct Heard {
    std::vector<SceneObject*> got;
    void Hear(SceneObject* o) { got.push_back(o); }
  } heard;
  // The listener is in place before the sash goes active, as it announces itself on waking. It is
  // removed straight after, because `heard` lives on this test's stack.
  GameEvents::LabelRegister.Listen(&heard, &Heard::Hear);
  SceneObject* o = SceneObject::Create("Sash");
  o->SetActive(false);
  auto* sash = o->AddComponent<Sashes>();
  SceneObject* band = SceneObject::Create("Band", o->transform());
  sash->sashesObject = band;
  sash->sashesText = band->AddComponent<TextMesh>();
  o->SetActive(true);
  GameEvents::LabelRegister.Remove(&heard, &Heard::Hear);
  // The sash joins title and name as stored, while the name list shows its default text for None.
  // The two must not be made to share one rule.
  EXPECT_EQ(sash->sashesText->GetText(), "My None") << "always joined, None included";
  EXPECT_FALSE(band->activeSelf());
  // Exactly one announcement, and it carries the band, not the object that holds the component.
  // The band is sent even though it ends up switched off.
  EXPECT_EQ(heard.got, std::vector<SceneObject*>{band});
}

TEST_F(LabelControlsTest, TheWeaponDropDownIsOfferedFromItsLevelAndClosesOnASelection) {
  PanelEvents panel;
  GameEvents::OpenSelectionPanelEvent.Listen(&panel, &PanelEvents::Hear);
  // Builds a closed drop-down: the list is transparent and its button off, so a button seen on
  // later was switched on by the component. Activation comes last, because the component decides
  // then whether it is offered.
  auto make = [&] {
    SceneObject* o = SceneObject::Create("DropDown", canvas);
    o->SetActive(false);
    auto* d = o->AddComponent<DropDownComponent>();
    SceneObject* list = SceneObject::Create("ScrollList", o->transform());
    d->scrollSelectionShop = list->AddComponent<CanvasGroup>();
    d->scrollSelectionShop->SetAlpha(0);
    d->shopTweenAnimation = list->AddComponent<TweenAnimation>();
    d->scrollShoBtn = ui::CreateButton("Open", o->transform(), "Weapons");
    d->scrollShoBtn->sceneObject()->SetActive(false);
    o->SetActive(true);
    return d;
  };
  PlayerPrefsHandler::DropDownMenuShowLevel = 5;
  // switch, level count -> offered
  struct Case {
    bool include;
    int level;
    bool offered;
  };
  // The switch wins over the level, so level 9 with it off is not offered. With it on, the
  // threshold of 5 is inclusive: 4 is too early, 5 and 6 are enough.
  for (const Case& c : {Case{false, 9, false}, Case{true, 4, false}, Case{true, 5, true}, Case{true, 6, true}}) {
    PlayerPrefsHandler::IsToIncludeDropDownMenu = c.include;
    PrefsData::GetLevelCount = c.level;
    DropDownComponent* d = make();
    EXPECT_EQ(d->isOffered(), c.offered) << c.include << " " << c.level;
    EXPECT_EQ(d->scrollShoBtn->sceneObject()->activeSelf(), c.offered);
    d->OpenScrollShopPanel();
    // Opening a list that is not offered must send nothing, not even false.
    EXPECT_EQ(panel.opened, c.offered ? std::vector<bool>{true} : std::vector<bool>{});
    panel.opened.clear();
    // Destroyed so that it does not answer the events sent further down.
    DestroyImmediate(d->sceneObject());
  }

  // The switch is still on from the last case above, so the level alone holds this drop-down back.
  // It starts one short of the threshold, and raising the level changes nothing until
  // LevelComplete arrives.
  PrefsData::GetLevelCount = 4;
  DropDownComponent* d = make();
  EXPECT_FALSE(d->isOffered());
  GameEvents::SelectPunchEvent.Send(1, PunchType::SpiderMan);
  EXPECT_TRUE(panel.opened.empty()) << "not offered: a selection does nothing";
  PrefsData::GetLevelCount = 5;
  GameEvents::GameActionEvent.Send(GameState::LevelDone);
  EXPECT_FALSE(d->isOffered()) << "checked at LevelComplete only";
  GameEvents::GameActionEvent.Send(GameState::LevelComplete);
  EXPECT_TRUE(d->isOffered());

  d->OpenScrollShopPanel();
  EXPECT_FALSE(d->scrollShoBtn->sceneObject()->activeSelf());
  // LevelComplete runs the offer check again, which would normally show the button; while the list
  // is open it must not.
  GameEvents::GameActionEvent.Send(GameState::LevelComplete);
  EXPECT_FALSE(d->scrollShoBtn->sceneObject()->activeSelf()) << "the open list keeps its button hidden";
  // Gives the fade time to finish before the alpha is read; the closing below waits as long.
  Seconds(0.3f);
  EXPECT_NEAR(d->scrollSelectionShop->GetAlpha(), 1, 1e-3f);
  GameEvents::SelectPunchEvent.Send(2, PunchType::Arrow);
  // The whole history since the loop: one opening and one closing. The selection sent before the
  // offer left no entry.
  EXPECT_EQ(panel.opened, (std::vector<bool>{true, false})) << "a selected weapon closes the list";
  EXPECT_TRUE(d->scrollShoBtn->sceneObject()->activeSelf());
  Seconds(0.3f);
  EXPECT_NEAR(d->scrollSelectionShop->GetAlpha(), 0, 1e-3f);
  // A level of 1 is well below the threshold of 5, so a fresh check would refuse; the offer is
  // kept once made.
  PrefsData::GetLevelCount = 1;
  GameEvents::GameActionEvent.Send(GameState::LevelComplete);
  EXPECT_TRUE(d->isOffered()) << "once offered it stays offered";
  // `panel` is a local, so it must stop listening before the test returns.
  GameEvents::OpenSelectionPanelEvent.Remove(&panel, &PanelEvents::Hear);
}

}  // namespace
}  // namespace ragdoll_test
