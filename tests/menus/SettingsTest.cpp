// The settings switches and their stored flags, the music event, sound off at once, the
// settings button's attention marker, and the privacy link.
#include "engine/core/Log.h"
#include "engine/platform/OpenUrl.h"
#include "engine/ui/CanvasGroup.h"
#include "menus/SettingBtnSetter.h"
#include "menus/SettingsAdjuster.h"
#include "menus/SettingsComponent.h"
#include "tests/menus/MenusFixture.h"

using namespace menus_test;
using Ui::SettingBtnSetter;
using Ui::SettingsAdjuster;
using Ui::SettingsComponent;
using Type = SettingsAdjuster::SettingType;

namespace {

class SettingsTest : public MenusTest {
 protected:
  // The fields are filled before the frame that ends this method, and _isOn is right when it
  // returns, while the knob still has to move. A test that needs a certain stored flag therefore
  // writes it before calling this.
  SettingsAdjuster* MakeSwitch(Type type) {
    engine::SceneObject* o = engine::SceneObject::Create("Switch");
    auto* knob = engine::SceneObject::Create("Knob", o->transform());
    auto* s = o->AddComponent<SettingsAdjuster>();
    s->settingType = type;
    s->onPos = 55;
    s->offPos = -55;
    s->adjusterKnob = knob->transform();
    s->sliderImage = o->AddComponent<engine::Image>();
    Frame();
    return s;
  }
  static float KnobX(SettingsAdjuster* s) { return s->adjusterKnob->localPosition().x; }

 public:
  // CountMusic has to be public: a test body is a class derived from this one, and C++ does not
  // let a derived class form a pointer to a protected member through the base's name, as
  // &SettingsTest::CountMusic does.
  int musicEvents = 0;
  void CountMusic() { ++musicEvents; }
};

// The mature-levels switch shows whether mature levels are played: on, as they are on a fresh
// install (stored 1).
TEST_F(SettingsTest, AFreshInstallShowsSoundVibrationAndMatureLevelsOnMusicOff) {
  // Nothing is stored at this point, so the rows state what each switch makes of an absent flag.
  struct Case {
    Type type;
    bool on;
  } cases[] = {{Type::Sound, true}, {Type::Vibration, true}, {Type::Music, false}, {Type::MatureLevels, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::EnumName(c.type));
    SettingsAdjuster* s = MakeSwitch(c.type);
    EXPECT_EQ(s->_isOn, c.on);
    RunSeconds(0.2);  // the knob's 0.15 s move
    EXPECT_FLOAT_EQ(KnobX(s), c.on ? 55.0f : -55.0f);
    EXPECT_EQ(s->sliderImage->color, c.on ? s->onSliderColor : s->offSliderColor);
  }
}

// Sound, vibration and music store the inverse of what they show (1: off); the mature-levels
// flag means what it says (1: mature levels are played), so that switch stores what it shows.
TEST_F(SettingsTest, EachSwitchStoresWhatItShowsInItsFlagsMeaningAndReportsItsName) {
  MakeAnalytics();
  // In the first row Sound stored as 0 shows on; the tap turns it off and stores 1. The
  // mature-levels rows run the other way: 1 shows on, and the tap stores 0. A null name means that
  // no event is looked up for the row.
  struct Case {
    Type type;
    const char* key;
    int stored;
    bool shown;
    int storedAfterTap;
    const char* reported;
  } cases[] = {{Type::Sound, "Sound", 0, true, 1, "AdjustSound"},
               {Type::Vibration, "Vibrations", 1, false, 0, "AdjustVibrations"},
               {Type::MatureLevels, "MatureLevels", 1, true, 0, nullptr},
               {Type::MatureLevels, "MatureLevels", 0, false, 1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " stored " + std::to_string(c.stored));
    engine::Store::SetInt(c.key, c.stored);
    SettingsAdjuster* s = MakeSwitch(c.type);
    EXPECT_EQ(s->_isOn, c.shown);
    s->AdjustTheSettings();
    // The fallback -1 is neither flag value, so a switch that stored nothing cannot pass.
    EXPECT_EQ(engine::Store::GetInt(c.key, -1), c.storedAfterTap);
    EXPECT_EQ(s->_isOn, !c.shown);
    if (c.reported) {
      EXPECT_EQ(Reported(c.reported), 1);
    }
  }
  EXPECT_EQ(static_cast<int>(PrefsData::IsMatureLevels), 1) << "switched on: mature levels are played";
  // No name is given, so design events of any name are counted: one from Sound and one from
  // Vibration.
  EXPECT_EQ(Journaled("GameAnalytics", "NewDesignEvent"), 2) << "mature levels report nothing";
}

TEST_F(SettingsTest, TheMusicSwitchTwiceStoresZeroThenOneAndSendsTheEventEachTime) {
  MakeAnalytics();
  // The event is given a pointer to this test object, which goes away with the test while the
  // event stays, so the handler is removed at the end.
  GameEvents::AdjustSettingsEvent.Listen(this, &SettingsTest::CountMusic);
  SettingsAdjuster* music = MakeSwitch(Type::Music);
  ASSERT_FALSE(music->_isOn);
  music->AdjustTheSettings();
  EXPECT_EQ(static_cast<int>(PrefsData::IsMusicOn), 0);
  EXPECT_EQ(musicEvents, 1);
  RunSeconds(0.2);
  EXPECT_FLOAT_EQ(KnobX(music), 55.0f);
  music->AdjustTheSettings();
  EXPECT_EQ(static_cast<int>(PrefsData::IsMusicOn), 1);
  EXPECT_EQ(musicEvents, 2);
  EXPECT_EQ(Reported("AdjustMusic"), 2);
  RunSeconds(0.2);
  EXPECT_FLOAT_EQ(KnobX(music), -55.0f);
  GameEvents::AdjustSettingsEvent.Remove(this, &SettingsTest::CountMusic);
}

TEST_F(SettingsTest, SoundOffSilencesTheNextSoundAtOnce) {
  AudioManager* audio = MakeAudio();
  SettingsAdjuster* sound = MakeSwitch(Type::Sound);
  // Playing once with sound on shows that the clip can be heard at all. It must then run out, or
  // the final check could be seeing this first play.
  audio->PlaySound("Punch");
  EXPECT_TRUE(Playing(audio, "Punch"));
  RunSeconds(1);
  ASSERT_FALSE(Playing(audio, "Punch"));
  sound->AdjustTheSettings();
  EXPECT_FALSE(Playing(audio, "BtnPress")) << "the switch's own press sound is already silent";
  audio->PlaySound("Punch");
  EXPECT_FALSE(Playing(audio, "Punch"));
}

class SettingButtonTest : public SettingsTest {
 protected:
  SettingBtnSetter* MakeButton() {
    engine::SceneObject* o = engine::SceneObject::Create("SettingsButton");
    alert = engine::SceneObject::Create("Alert", o->transform());
    // Hidden at the start, so that an active marker later means the button's handler has shown it.
    alert->SetActive(false);
    auto* b = o->AddComponent<SettingBtnSetter>();
    b->alertObject = alert;
    Frame();
    return b;
  }
  void EndLevel(int levelCount) {
    // The count is set before the event because the handler needs it during Send: the tests look
    // at the marker right afterwards, with no frame run.
    PrefsData::GetLevelCount = levelCount;
    GameEvents::GameActionEvent.Send(GameState::LevelDone);
  }
  engine::SceneObject* alert = nullptr;
};

TEST_F(SettingButtonTest, TheMarkerShowsAtTheEndOfTheAlertLevelOnlyUntilTheButtonIsPressed) {
  MakeAnalytics();
  SettingBtnSetter* b = MakeButton();
  // The alert level is 50 from the base set-up, so 49 is the level just before it.
  EndLevel(49);
  EXPECT_FALSE(alert->activeSelf());
  PrefsData::GetLevelCount = 50;
  GameEvents::GameActionEvent.Send(GameState::LevelComplete);
  EXPECT_FALSE(alert->activeSelf()) << "only at LevelDone";
  EndLevel(50);
  EXPECT_TRUE(alert->activeSelf());

  b->SettingButtonClicked();
  EXPECT_FALSE(alert->activeSelf());
  EXPECT_EQ(static_cast<int>(PrefsData::IsAlreadyClickedOnSetting), 1);
  // The flag stored by the first press keeps this second one from being logged.
  b->SettingButtonClicked();
  EXPECT_EQ(Reported("settingButtonClicked"), 1) << "logged once per install";
  EndLevel(50);
  EXPECT_FALSE(alert->activeSelf()) << "pressed once: never again";
}

TEST_F(SettingButtonTest, AnAlreadyPressedButtonNeverShowsTheMarkerAndARemoteLevelIsUsed) {
  PlayerPrefsHandler::FetchedDataSettingAlertLevel = 12;
  MakeButton();
  // Level 50 is past the remote level 12 and still shows nothing: the marker needs that exact
  // level, not that level or a later one.
  EndLevel(50);
  EXPECT_FALSE(alert->activeSelf());
  EndLevel(12);
  EXPECT_TRUE(alert->activeSelf());

  // Hidden by hand, so a marker seen after the next level end could only be newly shown. The flag
  // is then set directly, without a press of the button.
  alert->SetActive(false);
  PrefsData::IsAlreadyClickedOnSetting = 1;
  EndLevel(12);
  EXPECT_FALSE(alert->activeSelf());
}

TEST_F(SettingButtonTest, ListensOnceHoweverOftenItIsEnabledAndStopsWhenDestroyed) {
  SettingBtnSetter* b = MakeButton();
  // Taken once the button exists, so its own handler is included: three off-and-on cycles must
  // leave the count equal, and destroying the object must lower it by one.
  const size_t before = GameEvents::GameActionEvent.HandlerCount();
  for (int i = 0; i < 3; ++i) {
    b->sceneObject()->SetActive(false);
    b->sceneObject()->SetActive(true);
  }
  EXPECT_EQ(GameEvents::GameActionEvent.HandlerCount(), before);
  engine::DestroyImmediate(b->sceneObject());
  EXPECT_EQ(GameEvents::GameActionEvent.HandlerCount(), before - 1);
}

TEST_F(SettingsTest, ThePanelFadesInAndOutAndThePrivacyLinkOpensOnlyWebLinks) {
  engine::SceneObject* o = engine::SceneObject::Create("Settings");
  o->SetActive(false);
  auto* group = engine::SceneObject::Create("Panel", o->transform())->AddComponent<engine::CanvasGroup>();
  auto* settings = o->AddComponent<SettingsComponent>();
  settings->settingsPanel = group;
  o->SetActive(true);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_FALSE(group->blocksRaycasts);

  settings->ShowSettings();
  EXPECT_TRUE(group->interactable) << "interactive at once";
  RunSeconds(0.3);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  settings->HideSettings();
  // Input stops at once, while the fade has yet to run; 0.3 s later the alpha has reached 0.
  EXPECT_FALSE(group->interactable);
  RunSeconds(0.3);
  EXPECT_FLOAT_EQ(group->alpha, 0);

  std::vector<std::string> opened;
  // The opener writes to the local list by reference, so it has to be taken out again before that
  // list goes out of scope.
  engine::SetUrlOpener([&](const std::string& u) { opened.push_back(u); });
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)"}) {
    // A new capture for each link, so each one must give its own single warning.
    engine::LogCapture log;
    settings->PRIVACY_POLICY_LINK = bad;
    settings->OpenPrivacyPolicy();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "OpenUrl: refused"), 1) << bad;
  }
  settings->PRIVACY_POLICY_LINK = "https://example.com/privacy";
  settings->OpenPrivacyPolicy();
  engine::SetUrlOpener(nullptr);
  // The single entry also proves that neither refused link reached the opener.
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/privacy"});
}

}  // namespace
