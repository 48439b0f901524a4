// Level completion: counting kills, both completion flows and their timings on real time,
// the rate-us check, and the kill counters.
#include "ads/AdsManager.h"
#include "sdk/MaxSdk.h"
#include "tests/core/LevelFlowFixture.h"

#include "ads/Ads.h"
#include "core/AudioManager.h"
#include "core/CounterComponent.h"
#include "core/LevelComplete.h"
#include "core/PuppetCountManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "menus/RatingCaller.h"

using namespace level_flow_test;
using Managers::AudioManager;
using Managers::PuppetCountManager;

// The fixture's level probe, registered in each test program that uses the fixture.
SMK_REGISTER(StateProbe, "Tests.Core.StateProbe") {}

namespace level_flow_test {
// When each state arrived, in seconds of real time since the test's last kill.
struct StateClock {
  std::vector<std::pair<GameState, double>> states;
  double start = 0;
  void Hear(GameState s) { states.push_back({s, engine::Time::realtimeSinceStartup - start}); }
};
}  // namespace level_flow_test

// Adds two observers to the level fixture: a clock that hears the game states, and a win sound
// whose source shows when it starts. SetUp and TearDown are also called by hand between cases, so
// they must undo each other exactly.
class CompletionTest : public LevelFlowTest {
 protected:
  void SetUp() override {
    LevelFlowTest::SetUp();
    // The sound manager with a "Win" entry, so the win sound's start can be watched.
    engine::SceneObject* audio = engine::SceneObject::Create("AudioManager");
    // Inactive while it is put together, so the manager has its sound list by the time the object
    // is switched on.
    audio->SetActive(false);
    winSource = audio->AddComponent<engine::AudioSource>();
    // A source that played on its own would make isPlaying true before any kill, and the wait for
    // the win sound would end at once.
    winSource->playOnAwake = false;
    audioManager = audio->AddComponent<AudioManager>();
    audioManager->sounds.push_back({"Win", winSource, 0.5f, 1, false});
    audio->SetActive(true);
    GameEvents::GameActionEvent.Listen(&clock, &StateClock::Hear);
  }
  void TearDown() override {
    // The event outlives the test while clock is a member of it; a listener left behind would be
    // called on a destroyed object.
    GameEvents::GameActionEvent.Remove(&clock, &StateClock::Hear);
    LevelFlowTest::TearDown();
  }
  PuppetCountManager* Counter() const { return manager->curLevel->GetComponent<PuppetCountManager>(); }
  // Sends all n hits with no frame between them, then restarts the clock, so a state sent later by
  // a timer or a button is timed from the last kill.
  void Kill(int n) {
    for (int i = 0; i < n; ++i) GameEvents::HitReceive.Send(manager->curLevel->transform());
    clock.start = engine::Time::realtimeSinceStartup;
  }
  // Runs frames until the condition holds; the real time it took, or -1 after `limit` seconds.
  template <class F>
  double TimeUntil(F&& condition, double limit = 3) {
    // The condition is tested before the first frame, so one that already holds gives 0. A caller
    // that ignores the -1 of a timeout has to check the outcome itself.
    double start = engine::Time::realtimeSinceStartup;
    while (!condition()) {
      if (engine::Time::realtimeSinceStartup - start > limit) return -1;
      Frame();
    }
    return engine::Time::realtimeSinceStartup - start;
  }

  StateClock clock;
  engine::AudioSource* winSource = nullptr;
  AudioManager* audioManager = nullptr;
};

TEST_F(CompletionTest, NormalFlowRunsOnRealTimeWhilePaused) {
  struct Case {
    bool faster;
    double win, done, complete;
  };
  // Delays in seconds from the third kill. Faster loading shortens all three, from 0.25, 0.75 and
  // 1.5 to 0.15, 0.5 and 0.75.
  const Case cases[] = {{false, 0.25, 0.75, 1.5}, {true, 0.15, 0.5, 0.75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.faster ? "faster loading" : "default delays");
    // The framework has already set up the first case; a later one needs a fresh fixture, and the
    // framework's own TearDown then pairs with the last SetUp made here.
    if (&c != &cases[0]) {
      TearDown();
      SetUp();
    }
    PlayerPrefsHandler::ToUseFasterLoading = c.faster;
    StartGame({"C", "A"});
    clock.states.clear();
    engine::Time::timeScale = 0;  // a paused game must not hold the level back

    Kill(2);
    EXPECT_FALSE(Counter()->_hasCompleted);
    Kill(1);  // the third of three
    EXPECT_TRUE(Counter()->_hasCompleted);
    Kill(1);  // a fourth does nothing more
    // Three timers, as many as the moments timed below: win sound, LevelDone, LevelComplete. A
    // fourth kill that began the completion again would raise the number.
    EXPECT_EQ(PuppetCountManager::PendingCompletionTimers(), 3);

    double win = TimeUntil([&] { return winSource->isPlaying(); });
    EXPECT_NEAR(win, c.win, 1.5 / 60) << "the win sound";
    // The time already spent waiting for the sound does no harm: the clock measures from Kill, so
    // LevelDone at 0.75 s is not read as 0.5 s.
    TimeUntil([&] { return clock.states.size() >= 2; });
    ASSERT_EQ(clock.states.size(), 2u);
    EXPECT_EQ(clock.states[0].first, GameState::LevelDone);
    EXPECT_NEAR(clock.states[0].second, c.done, 1.5 / 60);
    EXPECT_EQ(clock.states[1].first, GameState::LevelComplete);
    EXPECT_NEAR(clock.states[1].second, c.complete, 1.5 / 60);
    EXPECT_EQ(LevelName(), "A");
    EXPECT_EQ(PrefsData::GetLevelCount, 2);
    Run(2);
    EXPECT_EQ(clock.states.size(), 2u) << "one completion per level";
  }
}

TEST_F(CompletionTest, NextButtonFlowOnlyForAnOrganicUserWithAnAdReady) {
  // The level-complete panel with its Next button.
  engine::SceneObject* ui = engine::SceneObject::Create("LevelCompleteUi");
  ui->SetActive(false);
  engine::SceneObject* panel = engine::SceneObject::Create("Panel", ui->transform());
  auto* next = engine::SceneObject::Create("Next", panel->transform())->AddComponent<engine::Button>();
  auto* levelComplete = ui->AddComponent<Ui::LevelComplete>();
  levelComplete->nextButton = next;
  levelComplete->levelCompleteObject = panel;
  engine::SceneObject* adsObject = engine::SceneObject::Create("Ads");
  adsObject->SetActive(false);
  auto* ads = adsObject->AddComponent<Ads>();
  ads->adsCaller = adsObject->AddComponent<AdsCaller>();
  auto* mediation = adsObject->AddComponent<AdsManager>();
  mediation->interstitialAdUnitId = "inter";
  adsObject->SetActive(true);
  ui->SetActive(true);
  EXPECT_FALSE(panel->activeSelf()) << "hidden when enabled";

  struct Case {
    bool tunable;
    int organic;
    bool adReady;
    bool nextButtonFlow;
  };
  PlayerPrefsHandler::IsToShowNextButtonOnLevelComplete = true;
  // Five levels for four cases: the game runs on between them, and each case uses up one level.
  StartGame({"A", "B", "C", "A", "B"});
  // The first row meets all three conditions and each later one drops just one: the organic user,
  // the ready ad, then the switch.
  for (Case c : {Case{true, 1, true, true}, Case{true, 0, true, false}, Case{true, 1, false, false},
                 Case{false, 1, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.tunable << c.organic << c.adReady);
    PlayerPrefsHandler::IsToShowNextButtonOnLevelComplete = c.tunable;
    PrefsData::IsOrganicUser = c.organic;
    MaxSdk::SandboxMarkLoaded("inter", false);  // an interstitial is available
    // The sandbox is given an interstitial in all four cases, so the third case differs by this
    // flag alone; it is set each time because the button flow uses it up.
    ads->adsCaller->_adReady = c.adReady;
    clock.states.clear();
    int countBefore = PrefsData::GetLevelCount;

    Kill(Counter()->totalPuppetsInThisLevel);
    // Outlasts the 1.5 s delay of the normal flow; in the button flow it shows that nothing is
    // sent without a press.
    Run(2);
    if (c.nextButtonFlow) {
      EXPECT_TRUE(panel->activeSelf());
      EXPECT_TRUE(clock.states.empty()) << "waits for the player, and sends no LevelDone";
      next->Press();
      EXPECT_FALSE(panel->activeSelf());
      // No frame runs after the press, so LevelComplete must come from within Press itself.
      ASSERT_EQ(clock.states.size(), 1u);
      EXPECT_EQ(clock.states[0].first, GameState::LevelComplete);
      EXPECT_FALSE(ads->adsCaller->_adReady) << "the due interstitial was used";
    } else {
      EXPECT_FALSE(panel->activeSelf());
      ASSERT_EQ(clock.states.size(), 2u);
      EXPECT_EQ(clock.states[0].first, GameState::LevelDone);
      EXPECT_EQ(clock.states[1].first, GameState::LevelComplete);
    }
    EXPECT_EQ(PrefsData::GetLevelCount, countBefore + 1);
  }
}

TEST_F(CompletionTest, RateUsOpensForTheLevelWhoseCountIsTheRateUsLevel) {
  engine::SceneObject* rating = engine::SceneObject::Create("RatingCaller");
  engine::SceneObject* rateUsPanel = engine::SceneObject::Create("RateUsPanel");
  rateUsPanel->SetActive(false);
  rating->SetActive(false);
  rating->AddComponent<Ui::RatingCaller>()->rateUsPanel = rateUsPanel;
  rating->SetActive(true);

  PlayerPrefsHandler::RateUsLevel = 5;
  PrefsData::GetLevelCount = 4;
  StartGame({"A"});
  Kill(1);  // completes level 4
  EXPECT_FALSE(rateUsPanel->activeSelf());
  // The count rises from 4 to 5 only after the completion's delay, and the second Kill needs that
  // 5 to match RateUsLevel.
  Run(2);
  ASSERT_EQ(PrefsData::GetLevelCount, 5);
  Kill(1);  // completes level 5: checked before the count becomes 6
  EXPECT_TRUE(rateUsPanel->activeSelf());
  EXPECT_EQ(PrefsData::GetLevelCount, 5);
  Run(2);
  EXPECT_EQ(PrefsData::GetLevelCount, 6);
}

TEST_F(CompletionTest, CompletionTimersEndWithTheirScene) {
  StartGame({"A", "B"});
  clock.states.clear();
  Kill(1);
  EXPECT_EQ(PuppetCountManager::PendingCompletionTimers(), 3);
  engine::World::Get().SetActiveScene(std::make_unique<engine::Scene>("Other", -1, true));  // e.g. Restart
  // No frame has run since the scene change, so the timers must go with the old scene itself and
  // not on a later update.
  EXPECT_EQ(PuppetCountManager::PendingCompletionTimers(), 0);
  Run(2);
  EXPECT_TRUE(clock.states.empty());
}

TEST_F(CompletionTest, KillCounterAddsEachKillToTheStoredTotal) {
  // Stored before the counter is switched on, so that it starts from this total.
  engine::Store::SetInt("Killed", 40);
  engine::SceneObject* hud = engine::SceneObject::Create("Hud");
  hud->SetActive(false);
  auto* counter = hud->AddComponent<Components::CounterComponent>();
  counter->counterText = engine::SceneObject::Create("Label", hud->transform())->AddComponent<engine::Text>();
  hud->SetActive(true);
  EXPECT_EQ(counter->counterText->GetText(), "40");

  GameEvents::HitReceive.Send(nullptr);
  GameEvents::HitReceive.Send(nullptr);
  EXPECT_EQ(counter->counterText->GetText(), "42");
  EXPECT_EQ(engine::Store::GetInt("Killed", 0), 42);

  // Overwrites the stored total behind the counter, so a 42 afterwards can only come from the
  // count it keeps itself.
  engine::Store::SetInt("Killed", 0);
  GameEvents::GameActionEvent.Send(GameState::LevelDone);  // shows and stores its own count again
  EXPECT_EQ(engine::Store::GetInt("Killed", 0), 42);
}

TEST_F(CompletionTest, AStoredKillTotalBelowZeroStartsAgainFromZero) {
  engine::Store::SetInt("Killed", -100);
  // Opened before the counter is switched on, or the warning would be missed.
  engine::LogCapture log;
  engine::SceneObject* hud = engine::SceneObject::Create("Hud");
  hud->SetActive(false);
  auto* counter = hud->AddComponent<Components::CounterComponent>();
  counter->counterText = engine::SceneObject::Create("Label", hud->transform())->AddComponent<engine::Text>();
  hud->SetActive(true);
  EXPECT_EQ(counter->counterText->GetText(), "0");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"Killed\""), 1);
  GameEvents::HitReceive.Send(nullptr);
  // 1 and not -99: the first hit builds on the corrected total.
  EXPECT_EQ(engine::Store::GetInt("Killed", 0), 1);
}
