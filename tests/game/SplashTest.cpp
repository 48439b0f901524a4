// The splash scene hands over to the game scene with the level lists filled; the game scene
// keeps the handler orders the level flow depends on.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ads/Ads.h"
#include "analytics/ProgressionHandler.h"
#include "core/DataSO.h"
#include "core/GameEvents.h"
#include "core/LevelSequenceManager.h"
#include "core/LevelsManager.h"
#include "core/PlayerPrefsHandler.h"
#include "core/PrefsData.h"
#include "core/Restart.h"
#include "engine/ui/Button.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/routines/Routine.h"
#include "engine/store/Store.h"

using namespace Torvik::Smackaroo::Scripts;
using Helpers::PlayerPrefsHandler;
using Helpers::PrefsData;
using Managers::GameEvents;
using Managers::LevelSequenceManager;
using Managers::LevelsManager;

namespace {
const std::string kAssets = SMK_ASSETS_DIR;

// Positions of the handlers whose target is of class `cls`, in delivery order.
std::vector<int> Positions(const std::vector<engine::Object*>& targets, const std::string& cls) {
  // A null target is skipped but still uses up its index, so positions of different classes stay
  // comparable: for {InputManager, null, LevelsManager} the first class gives {0} and the last
  // {2}. A class without handlers gives an empty list, which the caller must rule out before
  // taking a minimum or maximum.
  std::vector<int> at;
  for (size_t i = 0; i < targets.size(); ++i)
    if (targets[i] && targets[i]->GetClass().name == cls) at.push_back(static_cast<int>(i));
  return at;
}
}  // namespace

// Starts each test from an empty world and store, with project settings, resources and scenes read
// from the real assets folder. The static fields of PlayerPrefsHandler are not reset here, so a
// test that depends on them sets them itself.
class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Get().Reset();
    engine::Store::DeleteAll();
    engine::ForgetProjectSettings();
    engine::Resources::SetRoot(kAssets + "/Resources");
    ASSERT_TRUE(engine::LoadProjectSettings(kAssets + "/ProjectSettings.json"));
    engine::SceneLoader::SetScenesDir(kAssets + "/Scenes");
  }
  void TearDown() override {
    engine::Store::DeleteAll();
    engine::World::Get().Reset();
  }
  // Runs frames until the game scene is active; the frames it took, or -1.
  static int RunUntilGameScene(int limit = 240) {
    // The name is checked after each frame, so on return the game scene is active but has not run
    // a frame of its own; callers run that one themselves. The default limit of 240 frames is 4
    // seconds of game time.
    for (int i = 1; i <= limit; ++i) {
      engine::World::Get().Frame(1.0f / 60);
      if (engine::SceneLoader::ActiveSceneName() == "Game") return i;
    }
    return -1;
  }
};

TEST_F(SplashTest, FillsTheListsAndHandsOverAfterTheSplashTime) {
  // Values the splash starts from: the rate-us level 5 must become 349, the level when no country
  // is known, and the zero-based level index 1 must lead to Level_02.
  PlayerPrefsHandler::FetchedDataForLootBox = false;
  PlayerPrefsHandler::RateUsLevel = 5;
  PrefsData::GetLevelIndex = 1;
  ASSERT_TRUE(engine::SceneLoader::LoadSceneNow(0));
  ASSERT_EQ(engine::SceneLoader::ActiveSceneName(), "_Splash");

  int frames = RunUntilGameScene();
  ASSERT_GT(frames, 0) << "the splash never handed over";
  EXPECT_GE(frames, 9) << "activation waits for the splash time (0.15 s)";
  EXPECT_FALSE(PlayerPrefsHandler::ShowLootBox);
  EXPECT_EQ(PlayerPrefsHandler::RateUsLevel, 349);

  // The lists are shared assets: the game scene sees what the splash filled in.
  auto* sequence = engine::Resources::Load<ScriptableData::DataSO>("Data/LevelSequence");
  auto* mature = engine::Resources::Load<ScriptableData::DataSO>("Data/MatureLevels");
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(sequence->data.levelSequenceData.front(), "Level_01");
  // The expected names are read from the JSON file itself, so the list can change without touching
  // this test. The check for an empty list matters: otherwise two empty lists would count as a
  // match.
  std::ifstream matureFile(std::string(SMK_ASSETS_DIR) + "/Resources/MatureLevelsData.json");
  const std::vector<std::string> matureNames = nlohmann::json::parse(matureFile)["levelSequenceData"];
  EXPECT_FALSE(matureNames.empty());
  EXPECT_EQ(mature->data.levelSequenceData, matureNames);

  engine::World::Get().Frame(1.0f / 60);  // the game scene's first frame: LevelStart
  LevelsManager* manager = nullptr;
  for (engine::SceneObject* root : engine::World::Get().activeScene()->GetRootObjects())
    if (!manager) manager = root->GetComponentInChildren<LevelsManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->curLevel);
  EXPECT_EQ(manager->curLevel->sceneObject()->name(), "Level_02");
  EXPECT_TRUE(Ads::Instance) << "the facade survives the scene change";
  EXPECT_TRUE(ProgressionHandler::Instance);
}

TEST_F(SplashTest, GameSceneKeepsTheHandlerOrders) {
  ASSERT_TRUE(engine::SceneLoader::LoadSceneNow(0));
  ASSERT_GT(RunUntilGameScene(), 0);
  // Lets the scene's objects start and register their handlers before the Targets() lists below
  // are taken; those are a snapshot.
  for (int i = 0; i < 3; ++i) engine::World::Get().Frame(1.0f / 60);

  // The layout that keeps the orders: LevelsManager is the game scene's last object, so every
  // manager placed in the scene registers its handlers before the level flow does.
  {
    std::ifstream in(kAssets + "/Scenes/Game.scene.json");
    // With exceptions turned off, a missing or malformed file yields a discarded value, which is
    // not an object, so the ASSERT below reports it instead of a throw.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_object());
    const auto& objects = doc["objects"];
    ASSERT_FALSE(objects.empty());
    const auto& last = objects.back();
    ASSERT_TRUE(last.contains("components"));
    EXPECT_EQ(last["components"][0]["class"], "LevelsManager");
    EXPECT_FALSE(last.contains("children"));
  }

  struct Order {
    const char* event;
    std::vector<engine::Object*> targets;
    const char* first;
    const char* then;
    bool required;  // both classes are in the game already
  };
  const Order orders[] = {
      {"SelectPunchEvent", GameEvents::SelectPunchEvent.Targets(), "InputManager", "LevelsManager", true},
      {"GameActionEvent", GameEvents::GameActionEvent.Targets(), "PunchUnlockingManager", "LevelsManager", false},
      {"GameActionEvent", GameEvents::GameActionEvent.Targets(), "SkinUnlockingManager", "LevelsManager", false},
      {"RewardReceiveEvent", GameEvents::RewardReceiveEvent.Targets(), "PunchShopItem", "FeatureUnlockPanel", false},
  };
  for (const Order& o : orders) {
    SCOPED_TRACE(std::string(o.event) + ": " + o.first + " before " + o.then);
    std::vector<int> first = Positions(o.targets, o.first), then = Positions(o.targets, o.then);
    // For a required pair an absent class is a failure. Another pair is passed over until both of
    // its classes have handlers.
    if (o.required) {
      ASSERT_FALSE(first.empty());
      ASSERT_FALSE(then.empty());
    }
    if (first.empty() || then.empty()) continue;
    // Every handler of the first class must come before every handler of the second, hence latest
    // against earliest: positions {0, 1} and {4, 6} pass as 1 < 4, while {0, 5} and {4} fail.
    EXPECT_LT(*std::max_element(first.begin(), first.end()), *std::min_element(then.begin(), then.end()));
  }
}

TEST_F(SplashTest, MissingLevelListsKeepTheSplash) {
  // Either list missing must stop the handover, but only the missing level list logs the message.
  struct Case {
    const char* dir;
    bool message;
  };
  for (Case c : {Case{"NoLevelData", true}, Case{"NoMatureData", false}}) {
    SCOPED_TRACE(c.dir);
    engine::World::Get().Reset();
    engine::Resources::SetRoot(std::string(SMK_SOURCE_DIR) + "/tests/core/fixtures/" + c.dir + "/Resources");
    ScriptableData::DataSO levels, mature;
    levels.data.levelSequenceData = {"Old"};
    engine::SceneObject* o = engine::SceneObject::Create("Splash");
    o->SetActive(false);
    auto* splash = o->AddComponent<LevelSequenceManager>();
    splash->levelsData = &levels;
    splash->matureLevelsData = &mature;
    o->SetActive(true);
    // Capturing starts after the set-up, so the log holds just what LoadTheLevel writes.
    engine::LogCapture log;
    splash->LoadTheLevel();
    EXPECT_EQ(log.Contains("No Level Data Found---Check Please"), c.message);
    EXPECT_EQ(engine::RunningRoutineCount(splash), 0) << "no scene change";
    // The old entry must survive: the list is neither emptied nor half filled when loading fails.
    EXPECT_EQ(levels.data.levelSequenceData, (std::vector<std::string>{"Old"}));
  }
}

TEST_F(SplashTest, RestartRebuildsTheStoredLevel) {
  // The index is zero-based, so 2 is Level_03. The count differs from the index, so a restart that
  // mixed up or advanced either of them would show in the last checks.
  PrefsData::GetLevelIndex = 2;
  PrefsData::GetLevelCount = 7;
  ASSERT_TRUE(engine::SceneLoader::LoadSceneNow(0));
  ASSERT_GT(RunUntilGameScene(), 0);
  engine::World::Get().Frame(1.0f / 60);
  // The argument is a null pointer that is never dereferenced; it only carries the type to search
  // for, which the lambda deduces from it.
  auto find = [](auto* dummy) {
    using T = std::remove_pointer_t<decltype(dummy)>;
    for (engine::SceneObject* root : engine::World::Get().activeScene()->GetRootObjects())
      if (auto* c = root->GetComponentInChildren<T>(true)) return c;
    return static_cast<T*>(nullptr);
  };
  // A Ref can still be tested after its object is destroyed, which the check after the reload
  // relies on; a raw pointer would dangle there.
  engine::Ref<LevelsManager> before = find(static_cast<LevelsManager*>(nullptr));
  ASSERT_TRUE(before);
  ASSERT_EQ(before->curLevel->sceneObject()->name(), "Level_03");

  Ui::Restart* restart = find(static_cast<Ui::Restart*>(nullptr));
  ASSERT_NE(restart, nullptr);
  ASSERT_TRUE(restart->GetComponent<engine::Button>());
  restart->GetComponent<engine::Button>()->Press();
  engine::World::Get().Frame(1.0f / 60);  // the reload happens at the end of this frame
  engine::World::Get().Frame(1.0f / 60);  // the new scene's first frame builds the level
  EXPECT_FALSE(before) << "the old game scene is gone";
  LevelsManager* after = find(static_cast<LevelsManager*>(nullptr));
  ASSERT_NE(after, nullptr);
  ASSERT_TRUE(after->curLevel);
  EXPECT_EQ(after->curLevel->sceneObject()->name(), "Level_03");
  EXPECT_EQ(PrefsData::GetLevelCount, 7);
  EXPECT_EQ(PrefsData::GetLevelIndex, 2);
}
