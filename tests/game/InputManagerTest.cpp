// The input manager keeps exactly one controller active and lets none die with a level; the
// game scene wires a controller for every weapon, equips the stored one, and only five of the
// weapons shake on a kill.
#include <set>

#include "InputGameScene.h"
#include "tests/core/InputTestRig.h"
#include "core/GameEvents.h"
#include "core/PuppetCountManager.h"
#include "core/PunchController.h"
#include "core/PunchType.h"
#include "engine/core/Log.h"
#include "engine/tweens/Tweens.h"
#include "weapons/PlaceholderController.h"

using namespace input_test;
using Enums::GameState;
using Enums::PunchType;
using Managers::GameEvents;
using Managers::InputManager;
using Systems::Controllers::PlaceholderController;

namespace {

// Fixture for the manager on its own, without the game scene: placeholder controllers stand in for
// the weapons, all parented to one Level object so that a test can see which of them leave it. The
// tests choose a weapon by sending SelectPunchEvent and then read the result back from the
// manager.
class InputManagerTest : public InputRigTest {
 protected:
  void SetUp() override {
    InputRigTest::SetUp();
    level = engine::SceneObject::Create("Level");
    manager = engine::SceneObject::Create("InputManager")->AddComponent<InputManager>();
    // The order fixes the indices used with At(): 0 is Simple, 1 is Knife, 2 is Freezer. No Canon
    // controller is made, and AWeaponWithoutAControllerLeavesNoneActive depends on that.
    for (PunchType t : {PunchType::Simple, PunchType::Knife, PunchType::Freezer}) {
      auto* c = MakeController<PlaceholderController>(t);
      c->transform()->SetParent(level->transform(), true);
      manager->allControllers.emplace_back(c);
    }
  }
  // The index is not range checked; the fixture fills only 0 to 2.
  ControllerBase* At(int i) const { return manager->allControllers[static_cast<size_t>(i)].get(); }
  // Adds each controller's own active flag as 0 or 1, so the state of its parent does not count.
  // Every entry is dereferenced and must still be alive.
  int ActiveCount() const {
    int n = 0;
    for (auto& c : manager->allControllers) n += c->sceneObject()->activeSelf();
    return n;
  }
  engine::SceneObject* level = nullptr;
  InputManager* manager = nullptr;
};

TEST_F(InputManagerTest, SelectingAWeaponSwitchesToItsControllerAndTakesTheOldOneOutOfItsParent) {
  // The number sent is 0 while the Knife controller sits at index 1, so the expectation below
  // holds only if the manager chooses by weapon type and not by list position.
  GameEvents::SelectPunchEvent.Send(0, PunchType::Knife);
  EXPECT_EQ(manager->GetActiveController(), At(1));
  EXPECT_EQ(ActiveCount(), 1);
  EXPECT_TRUE(At(1)->sceneObject()->activeSelf());

  // Read before the switch, because the switch takes this controller out of its parent and the
  // world position has to survive that.
  const engine::Vec3 placed = At(1)->transform()->position();
  GameEvents::SelectPunchEvent.Send(2, PunchType::Freezer);
  EXPECT_EQ(manager->GetActiveController(), At(2));
  EXPECT_EQ(ActiveCount(), 1);
  EXPECT_FALSE(At(1)->sceneObject()->activeSelf());
  EXPECT_EQ(At(1)->transform()->parent(), nullptr);
  EXPECT_NEAR((At(1)->transform()->position() - placed).Length(), 0, 1e-5f) << "keeps its world placement";
  EXPECT_EQ(At(0)->transform()->parent(), level->transform()) << "untouched";
}

TEST_F(InputManagerTest, AWeaponWithoutAControllerLeavesNoneActive) {
  GameEvents::SelectPunchEvent.Send(0, PunchType::Simple);
  ASSERT_EQ(ActiveCount(), 1);
  // The rig holds no controller of this type, so the manager switches the old one off and has
  // nothing to switch on.
  GameEvents::SelectPunchEvent.Send(3, PunchType::Canon);
  EXPECT_EQ(ActiveCount(), 0);
  // A non-null active controller therefore does not mean a usable one; callers have to look at its
  // active state as well.
  EXPECT_EQ(manager->GetActiveController(), At(0)) << "the switched-off controller stays current";
  // The level flow's pivot placement then finds that controller's pivot switched off.
  EXPECT_FALSE(manager->GetActiveController()->isActiveAndEnabled());
}

TEST_F(InputManagerTest, OnlyLevelDoneTakesTheControllersOutOfTheLevel) {
  GameEvents::SelectPunchEvent.Send(0, PunchType::Simple);
  for (GameState s : {GameState::LevelStart, GameState::LevelComplete}) {
    GameEvents::GameActionEvent.Send(s);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(At(i)->transform()->parent(), level->transform());
  }
  // All three must leave the level, including the two that were never selected and are switched
  // off.
  GameEvents::GameActionEvent.Send(GameState::LevelDone);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(At(i)->transform()->parent(), nullptr) << i;
  // Had a controller still been a child of the level, it would go with it; the frame run next
  // gives the destruction time to take effect before the check.
  engine::Destroy(level);
  Frame();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(ControllerBase::IsAlive(manager->allControllers[static_cast<size_t>(i)]));
}

TEST_F(InputManagerTest, SetsTheActiveControllersReachAndCamera) {
  // The selection has to come first, since both setters below reach only the controller that is
  // current: Knife gets 0.75 and Simple keeps 0.
  GameEvents::SelectPunchEvent.Send(1, PunchType::Knife);
  auto* other = engine::SceneObject::Create("Other")->AddComponent<engine::Camera>();
  manager->SetDistanceOffset(0.75f);
  manager->SetAimingCameraForController(other);
  EXPECT_FLOAT_EQ(At(1)->distanceOffset, 0.75f);
  EXPECT_EQ(At(1)->mainCam.get(), other);
  EXPECT_FLOAT_EQ(At(0)->distanceOffset, 0);
}

// ------------------------------------------------------------------ the game scene's rig

class InputSceneTest : public GameSceneTest {
 protected:
  // The kills these tests send must not complete the level (which would move the pivots).
  void KeepTheLevelRunning() {
    // Needs a built level, so call it after StartGame. The tests send at most 20 kills (two passes
    // over ten weapons), far below the 1000 set here.
    for (auto* counter : manager->curLevel->sceneObject()->GetComponentsInChildren<Managers::PuppetCountManager>(true))
      counter->totalPuppetsInThisLevel = 1000;
  }
};

TEST_F(InputSceneTest, EveryWeaponHasOneControllerAndOnlyTheStoredOneIsOn) {
  // Has to be set before StartGame, which equips the stored weapon, and after SetUp, which empties
  // the store. Index 4 is the Knife.
  Helpers::PrefsData::GetCurPunchIndex = 4;
  StartGame();
  std::set<int> types;
  for (auto& c : input->allControllers) {
    ASSERT_TRUE(c);
    // insert reports false for a type already in the set. Together with the size check after the
    // loop this gives exactly one controller for each weapon.
    EXPECT_TRUE(types.insert(static_cast<int>(c->controllerType)).second) << "two controllers for one weapon";
    EXPECT_EQ(c->sceneObject()->activeSelf(), c->controllerType == PunchType::Knife) << c->sceneObject()->name();
  }
  EXPECT_EQ(types.size(), static_cast<size_t>(smk::weapon_table::kWeaponCount)) << "one controller a weapon";
  ASSERT_TRUE(input->GetActiveController());
  EXPECT_EQ(input->GetActiveController()->controllerType, PunchType::Knife);
  // The level flow placed that controller's pivot under the level camera.
  EXPECT_EQ(input->GetActiveController()->lookingPivot->parent(), manager->curLevel->GetLevelCamera());
}

TEST_F(InputSceneTest, AnUnknownStoredWeaponEquipsThePunchingArm) {
  Helpers::PrefsData::GetCurPunchIndex = 42;
  // Created before StartGame because the message about the stored index is logged while the scene
  // starts.
  engine::LogCapture log;
  StartGame();
  ASSERT_TRUE(input->GetActiveController());
  EXPECT_EQ(input->GetActiveController()->controllerType, PunchType::Simple);
  EXPECT_TRUE(log.Contains("stored weapon index 42"));
}

TEST_F(InputSceneTest, OnlyFiveWeaponsShakeOnAKillAndOnlyWithToShakePunch) {
  StartGame();
  KeepTheLevelRunning();
  engine::SceneObject* victim = engine::SceneObject::Create("Victim");
  const std::set<PunchType> shaking = {PunchType::Simple, PunchType::Arrow, PunchType::Slingshot, PunchType::Knife,
                                       PunchType::Canon};
  for (bool tunable : {false, true}) {
    Helpers::PlayerPrefsHandler::ToShakePunch = tunable;
    // The loop number is both the index sent and the enum value, so 0 to 9 must each be a weapon
    // with a controller in the scene; the ASSERT below stops the test at the first that is not.
    for (int i = 0; i < 10; ++i) {
      const auto type = static_cast<PunchType>(i);
      SCOPED_TRACE(std::string(engine::EnumName(type)) + (tunable ? ", shake on" : ", shake off"));
      GameEvents::SelectPunchEvent.Send(i, type);
      ControllerBase* c = input->GetActiveController();
      ASSERT_TRUE(c && c->controllerType == type);
      engine::Transform* pivot = c->lookingPivot.get();
      // Taken after the switch and again for each weapon, since every controller has its own pivot
      // and rest position.
      const engine::Vec3 rest = pivot->localPosition();
      GameEvents::HitReceive.Send(victim->transform());
      const bool expected = tunable && shaking.count(type);
      // Checked before a frame runs: the shake has to start inside the event itself. The
      // comparison works both ways, so a weapon outside the set must not tween at all.
      EXPECT_EQ(engine::Tweens::IsTweening(pivot), expected);
      Frames(3);
      EXPECT_EQ((pivot->localPosition() - rest).Length() > 1e-4f, expected);
      Frames(30);  // 0.5 s: the shake has ended where it began
      EXPECT_NEAR((pivot->localPosition() - rest).Length(), 0, 1e-5f);
    }
  }
}

TEST_F(InputSceneTest, KillsDuringAShakeLeaveThePivotWhereItWas) {
  Helpers::PlayerPrefsHandler::ToShakePunch = true;
  StartGame();
  KeepTheLevelRunning();
  ControllerBase* c = input->GetActiveController();
  ASSERT_TRUE(c);
  engine::Transform* victim = engine::SceneObject::Create("Victim")->transform();
  const engine::Vec3 rest = c->lookingPivot->localPosition();
  // Four kills, each followed by 7 frames (about 0.12 s). The rest position was read once before
  // the first, so a shake that took a displaced pivot as its starting point would add up to a
  // visible drift.
  for (int i = 0; i < 4; ++i) {
    GameEvents::HitReceive.Send(victim);
    Frames(7);
  }
  Frames(40);
  EXPECT_NEAR((c->lookingPivot->localPosition() - rest).Length(), 0, 1e-5f);
}

}  // namespace
