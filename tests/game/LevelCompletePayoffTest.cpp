// The payoff of the last take-down in the real game scene: the game slows down and comes back
// to speed while the level flow's delays keep their real-time length; the camera keeps a body
// flung at it in the picture; the banner and the HUD give the level's figures and the next
// unlock.
#include <cmath>

#include "InputGameScene.h"
#include "characters/AlienProfile.h"
#include "characters/ReceiverRagdoll.h"
#include "core/GameEvents.h"
#include "core/LevelCompleteBanner.h"
#include "core/LevelCompleteCamera.h"
#include "core/LevelCompleteSlowMotion.h"
#include "core/LevelComponent.h"
#include "core/LevelProgressBar.h"
#include "core/PrefsData.h"
#include "core/PuppetCountManager.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Text.h"

using namespace input_test;
using namespace Torvik::Smackaroo::Scripts;

namespace {

// Each test plays Level_01, which has one character, so a single hit completes the level, with
// Level_02 behind it for the flow to go on to.
class LevelCompletePayoffTest : public GameSceneTest {
 protected:
  // Uses EXPECT because gtest's ASSERT macros work only in functions returning void. A missing
  // character is reported and returned as null without sending the event.
  Components::AlienProfile* TakeDownTheOnlyCharacter() {
    auto* alien = Find<Components::AlienProfile>();
    EXPECT_NE(alien, nullptr);
    if (alien) Managers::GameEvents::HitReceive.Send(alien->lookTarget.get());
    return alien;
  }
  // Includes inactive objects, since the banner is hidden until the level is complete. Both the
  // HUD and the banner are searched for a "NextUnlock" label, so the root decides which one is
  // found; null if there is none.
  static engine::Text* TextOf(engine::SceneObject* root, const std::string& child) {
    for (engine::Text* t : root->GetComponentsInChildren<engine::Text>(true))
      if (t->sceneObject()->name() == child) return t;
    return nullptr;
  }
};

TEST_F(LevelCompletePayoffTest, SlowMotionOnTheLastTakeDownWhileTheFlowKeepsItsRealTime) {
  StartGame({"Level_01", "Level_02"});
  auto* slow = Find<Ui::LevelCompleteSlowMotion>();
  ASSERT_NE(slow, nullptr);
  Frames(2);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  TakeDownTheOnlyCharacter();
  Frame();
  EXPECT_NEAR(engine::Time::timeScale, slow->timeScale, 1e-6);
  // The fixed step shrinks with the time scale: a scale of 0.25 would give 0.005 s, so a frame
  // still covers the same number of steps.
  EXPECT_NEAR(engine::Time::fixedDeltaTime, 0.02f * slow->timeScale, 1e-6) << "physics steps as often, shorter";

  const int level = manager->_curLevelIndex;
  // Starts at 1 for the frame already run after the take-down, so once the loop ends it is the
  // number of frames since then. Inside the loop it does not yet count the frame just run, which
  // the tolerance of 2 on fullSpeedAt absorbs.
  int frames = 1, fullSpeedAt = -1;
  for (; frames < 240 && manager->_curLevelIndex == level; ++frames) {
    Frame();
    if (fullSpeedAt < 0 && engine::Time::timeScale == 1.0f) fullSpeedAt = frames;
  }
  // Full speed after the hold and the ease, well before the level changes.
  const int back = static_cast<int>(std::ceil((slow->holdSeconds + slow->easeSeconds) * 60));
  // Hold and ease are measured in real time: 0.3 s and 0.4 s, for example, would make 42 frames at
  // 60 a second.
  EXPECT_NEAR(fullSpeedAt, back, 2);
  EXPECT_EQ(engine::Time::fixedDeltaTime, 0.02f);
  // LevelComplete 1.5 s of real time after the last take-down, as without the slow motion.
  EXPECT_NEAR(frames, 90, 1);
  Frames(2);
  EXPECT_EQ(engine::Time::timeScale, 1.0f) << "the next level plays at full speed";
}

TEST_F(LevelCompletePayoffTest, ABodyFlungAtTheCameraStaysInThePicture) {
  StartGame({"Level_01", "Level_02"});
  auto* payoff = Find<Ui::LevelCompleteCamera>();
  ASSERT_NE(payoff, nullptr);
  auto* levelCamera = manager->curLevel->GetLevelCamera();
  ASSERT_NE(levelCamera, nullptr);
  engine::Camera* camera = levelCamera->GetComponent<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  Frames(2);
  auto* alien = Find<Components::AlienProfile>();
  ASSERT_NE(alien, nullptr);
  auto* hips = alien->allRb.front()->GetComponent<Components::ReceiverRagdoll>();
  ASSERT_NE(hips, nullptr);
  // Knocked down towards the camera, then the whole body thrown straight at it, fast.
  const engine::Vec3 towards = (camera->transform()->position() - hips->transform()->position()).Normalized();
  // The hit alone has to complete the level, which the next line checks before any frame has run.
  hips->Hit(towards);
  ASSERT_TRUE(Find<Managers::PuppetCountManager>()->_hasCompleted);
  Frame();
  // Set after the hit and one frame, so these speeds replace whatever the hit gave the bodies.
  // Entries of allRb can be null and are skipped.
  for (auto& rb : alien->allRb)
    if (rb) rb->SetVelocity(towards * 10.0f);

  float worstSide = 1, nearest = 1e9f;
  // With the frame above this makes 81, short of the roughly 90 after which the flow builds the
  // next level, so the character and the camera are still the ones looked up before.
  for (int f = 0; f < 80; ++f) {
    Frame();
    for (auto& rb : alien->allRb) {
      if (!rb) continue;
      const engine::Vec3 v = camera->WorldToViewportPoint(rb->transform()->position());
      nearest = std::min(nearest, v.z);
      // The smallest distance to any edge of the picture, where the viewport runs from 0 to 1: a
      // body at (0.9, 0.5) gives 0.1, and one at x 1.2 gives -0.2 and fails the last check.
      worstSide = std::min({worstSide, v.x, 1 - v.x, v.y, 1 - v.y});
    }
  }
  EXPECT_GT(payoff->pulledBack(), 0.5f) << "the camera backed away";
  EXPECT_GT(nearest, camera->nearClipPlane + 0.5f) << "no body reached the camera";
  EXPECT_GT(worstSide, 0.0f) << "every body stayed inside the picture";
}

TEST_F(LevelCompletePayoffTest, ALinearFogRecedesAsTheCameraBacksAway) {
  StartGame({"Level_01", "Level_02"});
  auto* payoff = Find<Ui::LevelCompleteCamera>();
  ASSERT_NE(payoff, nullptr);
  engine::Camera* camera = manager->curLevel->GetLevelCamera()->GetComponent<engine::Camera>();
  Frames(2);
  // A night level's fog: gone a few units behind the characters.
  engine::RenderSettings::fog = true;
  // Set before the hit, so that 4 and 16 are the distances the payoff starts from.
  engine::RenderSettings::fogMode = engine::FogMode::Linear;
  engine::RenderSettings::fogStartDistance = 4;
  engine::RenderSettings::fogEndDistance = 16;
  auto* alien = Find<Components::AlienProfile>();
  ASSERT_NE(alien, nullptr);
  auto* hips = alien->allRb.front()->GetComponent<Components::ReceiverRagdoll>();
  const engine::Vec3 towards = (camera->transform()->position() - hips->transform()->position()).Normalized();
  hips->Hit(towards);
  Frame();
  for (auto& rb : alien->allRb)
    if (rb) rb->SetVelocity(towards * 10.0f);
  Frames(60);
  // Guards the checks below, which a camera that never moved would also pass. Both distances shift
  // by the same amount, so a pull-back of 2 gives 6 and 18 and the fog keeps its depth of 12.
  ASSERT_GT(payoff->pulledBack(), 0.5f);
  EXPECT_NEAR(engine::RenderSettings::fogStartDistance, 4 + payoff->pulledBack(), 1e-3f);
  EXPECT_NEAR(engine::RenderSettings::fogEndDistance, 16 + payoff->pulledBack(), 1e-3f);
}

TEST_F(LevelCompletePayoffTest, TheBarAndTheBannerGiveTheLevelsFiguresAndTheNextUnlock) {
  StartGame({"Level_01", "Level_02"});
  auto* bar = Find<Ui::LevelProgressBar>();
  auto* banner = Find<Ui::LevelCompleteBanner>();
  ASSERT_TRUE(bar && banner && banner->banner);
  engine::SceneObject* hud = bar->sceneObject()->parent();
  ASSERT_NE(hud, nullptr);
  Frames(2);
  EXPECT_EQ(bar->total(), 1);
  EXPECT_EQ(bar->lit(), 0);
  engine::Text* next = TextOf(hud, "NextUnlock");
  ASSERT_NE(next, nullptr);
  // A new player: the web shooter is handed out as level 3 is completed.
  EXPECT_EQ(next->GetText(), "NEXT: WEB AT LEVEL 3");

  TakeDownTheOnlyCharacter();
  Frames(2);
  EXPECT_EQ(bar->lit(), 1);
  engine::Text* figures = TextOf(banner->banner.get(), "Figures");
  engine::Text* countdown = TextOf(banner->banner.get(), "NextUnlock");
  ASSERT_TRUE(figures && countdown);
  // One character takes the singular; larger levels read CHARACTERS.
  EXPECT_EQ(figures->GetText(), "1 / 1 CHARACTER DOWN");
  // The unlock comes with level 3 and level 1 has just been completed, which leaves 2.
  EXPECT_EQ(countdown->GetText(), "WEB IN 2 LEVELS");

  const int level = manager->_curLevelIndex;
  for (int f = 0; f < 240 && manager->_curLevelIndex == level; ++f) Frame();
  Frames(2);
  EXPECT_EQ(bar->lit(), 0) << "the next level starts empty";
  // Compared with the new level's own counter, so the check does not depend on how many characters
  // Level_02 holds. curLevel has to be read again here because the flow has replaced the level.
  EXPECT_EQ(bar->total(), manager->curLevel->sceneObject()->GetComponentInChildren<Managers::PuppetCountManager>()->totalPuppetsInThisLevel);
  EXPECT_EQ(next->GetText(), "NEXT: WEB AT LEVEL 3");
}

}  // namespace
