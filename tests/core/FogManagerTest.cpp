// Fog follows the level that carries it, also when levels overlap for a frame: the next level
// is enabled before the old one is destroyed at the end of the frame.
#include <gtest/gtest.h>

#include <memory>

#include "core/DataSO.h"
#include "core/FogManager.h"
#include "core/GameEvents.h"
#include "core/LevelsManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/Store.h"

using namespace Torvik::Smackaroo::Scripts;
using engine::RenderSettings;
using Managers::FogManager;

namespace {

// Switches fog-carrying levels on and off and compares the global render settings with the level
// that should own the fog. Most tests build bare level objects, which start inactive so that each
// test picks the moment of enabling. The last one goes through the levels manager and its events
// instead, using small fixture levels.
class FogManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Get().Reset();
    engine::Store::DeleteAll();
  }
  void TearDown() override {
    engine::Store::DeleteAll();
    engine::World::Get().Reset();
  }
  static FogManager* MakeLevel(const char* name, engine::Color color, float start, float end) {
    engine::SceneObject* level = engine::SceneObject::Create(name);
    // The fog values must be in place before the level is enabled, since enabling it applies them.
    level->SetActive(false);
    auto* fog = level->AddComponent<FogManager>();
    fog->fogColor = color;
    fog->fogMode = engine::FogMode::Linear;
    fog->fogStartDistance = start;
    fog->fogEndDistance = end;
    return fog;
  }
  static void ExpectFogOf(const FogManager* fog) {
    // A failed ASSERT leaves only this helper. The calling test carries on with its next line.
    ASSERT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogColor, fog->fogColor);
    EXPECT_EQ(RenderSettings::fogMode, fog->fogMode);
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance, fog->fogStartDistance);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, fog->fogEndDistance);
  }
  static void Frame() { engine::World::Get().Frame(1.0f / 60); }
};

TEST_F(FogManagerTest, FogIsOnWhileItsLevelIsAndOffAfter) {
  ASSERT_FALSE(RenderSettings::fog);
  FogManager* a = MakeLevel("A", {0.2f, 0.4f, 0.6f, 1}, 5, 40);
  a->sceneObject()->SetActive(true);
  ExpectFogOf(a);
  // Destroy waits for the end of the frame, so the level is still enabled on the next line.
  engine::Destroy(a->sceneObject());
  EXPECT_TRUE(RenderSettings::fog) << "until the end of the frame";
  Frame();
  EXPECT_FALSE(RenderSettings::fog);
}

TEST_F(FogManagerTest, TwoFogLevelsInARowKeepTheFogWhicheverGoesFirst) {
  for (bool oldGoesFirst : {false, true}) {
    SCOPED_TRACE(oldGoesFirst ? "old level switched off before the next is built" : "old level destroyed after");
    engine::World::Get().Reset();
    FogManager* a = MakeLevel("A", {0.2f, 0.4f, 0.6f, 1}, 5, 40);
    a->sceneObject()->SetActive(true);
    Frame();
    FogManager* b = MakeLevel("B", {0.7f, 0.3f, 0.1f, 1}, 2, 25);
    // Covers both orders: A disabled before B is enabled, or A still enabled beside B until the
    // frame ends. Fog must be B's in both, with an end distance of 25 and not 40.
    if (oldGoesFirst) a->sceneObject()->SetActive(false);
    b->sceneObject()->SetActive(true);  // the next level starts
    engine::Destroy(a->sceneObject());  // the old one goes at the end of the frame
    Frame();
    ExpectFogOf(b);
    // Only B remains. A must leave the list once, whether it was switched off first or destroyed
    // while enabled.
    EXPECT_EQ(FogManager::Enabled().size(), 1u);
  }
}

TEST_F(FogManagerTest, AFogLevelFollowedByAClearOneSwitchesTheFogOff) {
  FogManager* a = MakeLevel("A", {0.2f, 0.4f, 0.6f, 1}, 5, 40);
  a->sceneObject()->SetActive(true);
  Frame();
  // This object has no FogManager, so nothing here touches the fog. It goes off because A, the
  // last one enabled, is destroyed.
  engine::SceneObject::Create("Clear");  // the next level, without fog
  engine::Destroy(a->sceneObject());
  Frame();
  EXPECT_FALSE(RenderSettings::fog);
}

TEST_F(FogManagerTest, DisablingTheNewerLevelHandsTheFogBackToTheOlderOne) {
  FogManager* a = MakeLevel("A", {0.2f, 0.4f, 0.6f, 1}, 5, 40);
  FogManager* b = MakeLevel("B", {0.7f, 0.3f, 0.1f, 1}, 2, 25);
  a->sceneObject()->SetActive(true);
  b->sceneObject()->SetActive(true);
  // While both are enabled, the one enabled last decides the fog.
  ExpectFogOf(b);
  b->sceneObject()->SetActive(false);
  // Deactivating takes effect at once, so A's values are back without a frame in between.
  ExpectFogOf(a);
  // Turns the fog off although A's object stays active. EnableFog then puts A's own values back.
  a->DisableFog();
  EXPECT_FALSE(RenderSettings::fog);
  a->EnableFog();
  ExpectFogOf(a);
}

// Through the level flow: FogA -> FogB -> Clear -> FogA, one LevelComplete each.
TEST_F(FogManagerTest, TheLevelFlowKeepsFogAcrossFogLevelsAndDropsItForClearOnes) {
  engine::ForgetProjectSettings();
  engine::Resources::SetRoot(std::string(SMK_SOURCE_DIR) + "/tests/core/FogFixtures/Resources");
  auto levels = std::make_unique<ScriptableData::DataSO>();
  levels->data.levelSequenceData = {"FogA", "FogB", "Clear", "FogA"};
  auto* manager = engine::SceneObject::Create("LevelsManager")->AddComponent<Managers::LevelsManager>();
  // Only a pointer is handed over. The unique_ptr above stays the owner and must outlive the steps
  // below.
  manager->levelsData = levels.get();
  Frame();  // LevelStart builds FogA

  struct Step {
    const char* level;
    bool fog;
    float end;
  } steps[] = {{"FogA", true, 40}, {"FogB", true, 25}, {"Clear", false, 0}, {"FogA", true, 40}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    // The first level was already built by the frame above, so only later steps send a completion.
    if (i > 0) {
      Managers::GameEvents::GameActionEvent.Send(Enums::GameState::LevelComplete);
      Frame();  // the old level is destroyed at the end of this frame
    }
    SCOPED_TRACE(steps[i].level);
    ASSERT_TRUE(manager->curLevel);
    ASSERT_EQ(manager->curLevel->sceneObject()->name(), steps[i].level);
    EXPECT_EQ(RenderSettings::fog, steps[i].fog);
    if (steps[i].fog) {
      EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, steps[i].end);
    }
  }
}

}  // namespace
