// The level sequence: start index, wrapping, mature skipping, level building and the
// level-designer mode.
#include "tests/core/LevelFlowFixture.h"

#include "core/LevelComponent.h"
#include "engine/core/Clone.h"

using namespace level_flow_test;

// Drives a LevelsManager through the shared fixture and checks which level is built, which index
// and count are stored, and what is logged. A typical case writes the preferences, calls
// StartGame, whose first frame sends LevelStart, then sends further states by hand and reads the
// outcome through LevelName, Probe and PrefsData. The preferences must be written before that
// first frame, because the start index is taken from them. Loops that start the game several times
// call SetUp again to clear the store and the world. The designer-mode cases bypass StartGame and
// assemble their own manager with isTesting set.
SMK_REGISTER(StateProbe, "Tests.Core.StateProbe") {}

TEST_F(LevelFlowTest, IndexWrapsIntoTheSequence) {
  // Passing false holds back the first frame, so no level is built and the checks below see the
  // index arithmetic alone.
  StartGame({"A", "B", "C", "M1", "M2"}, {}, false);
  struct Case {
    int index, wrapped;
  };
  // With five entries, 7 gives 7 - 5 = 2 and -6 gives -6 + 10 = 4. The C++ remainder alone would
  // give -1 for -6, so negative indices need a further step into 0..4.
  for (Case c : {Case{0, 0}, Case{4, 4}, Case{5, 0}, Case{7, 2}, Case{-1, 4}, Case{-6, 4}, Case{12, 2}})
    EXPECT_EQ(manager->WrapLevelIndex(c.index), c.wrapped) << c.index;

  // Without a list the fallback length counts; with none at all every index is 0.
  manager->levelsData = nullptr;
  manager->totalLevels = 3;
  EXPECT_EQ(manager->LevelSequenceCount(), 3);
  EXPECT_EQ(manager->WrapLevelIndex(-1), 2);
  // A plain remainder would divide by zero here, so a length of 0 has to be handled before
  // wrapping.
  manager->totalLevels = 0;
  EXPECT_EQ(manager->WrapLevelIndex(7), 0);
}

TEST_F(LevelFlowTest, AnEmptyLevelListFallsBackToTotalLevels) {
  StartGame({"A", "B", "C"}, {}, false);
  // 4 differs from the list's length of 3, so each check shows which of the two lengths was used.
  manager->totalLevels = 4;
  EXPECT_EQ(manager->LevelSequenceCount(), 3) << "a list with levels counts itself";
  manager->levelsData->data.levelSequenceData.clear();
  EXPECT_EQ(manager->LevelSequenceCount(), 4);
  // 5 wraps to 1 over four levels; over the former three it would have been 2.
  EXPECT_EQ(manager->WrapLevelIndex(5), 1);
  manager->totalLevels = 0;
  EXPECT_EQ(manager->LevelSequenceCount(), 0);
  EXPECT_EQ(manager->WrapLevelIndex(5), 0);
}

TEST_F(LevelFlowTest, StartsAtTheStoredIndexWrapped) {
  struct Case {
    int stored;
    const char* level;
    int index;
  };
  // "B" stands at both 1 and 4, so the name alone does not prove where -1 ended up; the index
  // check does.
  for (Case c : {Case{7, "C", 2}, Case{-1, "B", 4}, Case{0, "A", 0}}) {
    // Clears what the previous pass left. It has to come before the store is written, since it
    // deletes all stored values.
    SetUp();
    PrefsData::GetLevelIndex = c.stored;
    StartGame({"A", "B", "C", "M1", "B"});
    EXPECT_EQ(LevelName(), c.level) << c.stored;
    EXPECT_EQ(manager->_curLevelIndex, c.index);
    EXPECT_EQ(PrefsData::GetLevelIndex, c.index) << "the wrapped index is stored";
    EXPECT_EQ(PrefsData::GetLevelCount, 1) << "starting does not count a level";
  }
}

TEST_F(LevelFlowTest, CompletingTheLastLevelStartsTheSequenceAgain) {
  PrefsData::GetLevelIndex = 2;
  PrefsData::GetLevelCount = 9;
  StartGame({"A", "B", "C"});
  ASSERT_EQ(LevelName(), "C");
  // A Ref reads as false once its object is destroyed, which the check after Frame() relies on; a
  // raw pointer would dangle there.
  engine::Ref<engine::SceneObject> old = manager->curLevel->sceneObject();

  // The change of level happens inside Send, so the new level is in place when the call returns,
  // without a frame in between.
  GameEvents::GameActionEvent.Send(GameState::LevelComplete);
  EXPECT_EQ(LevelName(), "A");
  EXPECT_EQ(PrefsData::GetLevelIndex, 0);
  EXPECT_EQ(PrefsData::GetLevelCount, 10);
  EXPECT_FALSE(old->activeInHierarchy()) << "the old level is switched off at once";
  Frame();
  EXPECT_FALSE(old) << "and destroyed at the end of the frame";
  EXPECT_EQ(engine::World::Get().activeScene()->Find("~LevelBuild"), nullptr);
}

TEST_F(LevelFlowTest, LevelDoneSavesWithoutAdvancing) {
  PrefsData::GetLevelIndex = 1;
  StartGame({"A", "B", "C"});
  // Unlike LevelComplete, this state leaves the level, the index and the count where they were.
  GameEvents::GameActionEvent.Send(GameState::LevelDone);
  EXPECT_EQ(LevelName(), "B");
  EXPECT_EQ(PrefsData::GetLevelIndex, 1);
  EXPECT_EQ(PrefsData::GetLevelCount, 1);
}

TEST_F(LevelFlowTest, MatureLevelsAreSkippedWhenSwitchedOff) {
  // At start: the stored index points at two mature levels in a row.
  PrefsData::IsMatureLevels = 0;
  PrefsData::GetLevelIndex = 1;
  // Levels are matched by name, so listing M1 once covers both of its places, 1 and 4. From index
  // 1 the search passes M1 and M2 and stops at 3, and that index is the one stored.
  StartGame({"A", "M1", "M2", "B", "M1"}, {"M1", "M2"});
  EXPECT_EQ(LevelName(), "B");
  EXPECT_EQ(PrefsData::GetLevelIndex, 3);

  // Advancing: past the mature level at the end, round to the first.
  GameEvents::GameActionEvent.Send(GameState::LevelComplete);
  EXPECT_EQ(LevelName(), "A");
  EXPECT_EQ(PrefsData::GetLevelIndex, 0);
  GameEvents::GameActionEvent.Send(GameState::LevelComplete);
  EXPECT_EQ(LevelName(), "B");
  EXPECT_EQ(PrefsData::GetLevelIndex, 3);
  // The count began at its default of 1 and two levels were completed, which makes 3, although the
  // index passed over three mature entries on the way.
  EXPECT_EQ(PrefsData::GetLevelCount, 3) << "skipped levels are not counted";

  // Switched on, the mature levels are played.
  PrefsData::IsMatureLevels = 1;
  // The switch is read again on each advance, not just at the start: from B at 3 the next entry is
  // M1 at 4, and it is now accepted.
  GameEvents::GameActionEvent.Send(GameState::LevelComplete);
  EXPECT_EQ(LevelName(), "M1");
}

TEST_F(LevelFlowTest, AllMatureSequenceStopsAfterOnePass) {
  PrefsData::IsMatureLevels = 0;
  engine::LogCapture log;
  // No entry is playable, so the search has to end after three steps; without that bound it would
  // go round forever inside the first frame.
  StartGame({"M1", "M2", "M1"}, {"M1", "M2"});
  EXPECT_EQ(manager->curLevel.get(), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "every level of the sequence is a mature level"), 1);
  GameEvents::GameActionEvent.Send(GameState::LevelComplete);  // still no loop, one more message
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "every level of the sequence is a mature level"), 2);
}

TEST_F(LevelFlowTest, SimpleLevelMarksAllLevelsPlayedFromCountEleven) {
  struct Case {
    int count;
    bool played;
  };
  // 10 and 11 sit on either side of the threshold, and 40 shows that the test is "at least 11",
  // not "equal to 11".
  for (Case c : {Case{10, false}, Case{11, true}, Case{40, true}}) {
    // Resetting the world also returns IsAllLevelPlayed to false, so the true from count 11 cannot
    // carry over into the pass for 40.
    SetUp();
    PrefsData::GetLevelCount = c.count;
    StartGame({"Simple", "A"});
    EXPECT_EQ(PlayerPrefsHandler::IsAllLevelPlayed, c.played) << c.count;
  }
}

TEST_F(LevelFlowTest, ALevelBuiltByASendDoesNotHearIt) {
  StartGame({"A", "B"});
  // The probe starts to listen when it is enabled, which happens while LevelStart is still being
  // sent. A listener added during a send must not be called by that same send, or a new level
  // would react to the event that ended the one before it.
  StateProbe* first = Probe();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->heard.empty()) << "built by LevelStart, which it must not hear";

  GameEvents::GameActionEvent.Send(GameState::LevelComplete);
  StateProbe* second = Probe();
  ASSERT_NE(second, first);
  EXPECT_TRUE(second->heard.empty()) << "built by LevelComplete, which it must not hear";
  // LevelDone does not replace the level, so the same probe is still there. Hearing this state
  // proves that it was listening, and that the empty lists above were not due to a missing
  // registration.
  GameEvents::GameActionEvent.Send(GameState::LevelDone);
  EXPECT_EQ(second->heard, (std::vector<GameState>{GameState::LevelDone}));
}

// A level that cannot be built is reported in one error line and skipped: the next level is
// built and its index stored, the level count is not raised, and a restart at the stored index
// goes on from there too.
TEST_F(LevelFlowTest, ALevelThatCannotBeBuiltIsReportedOnceAndSkipped) {
  struct Case {
    const char* what;
    const char* entry;
    const char* reason;
  };
  // Each entry is placed at index 1, between two good levels; reason is a piece of text that the
  // single error line must contain.
  const Case cases[] = {
      {"missing template", "Nowhere", "(\"Nowhere\") cannot be built"},
      {"damaged template", "Damaged", "(\"Damaged\") cannot be built"},
      {"template without a level", "NoLevel", "has no LevelComponent"},
      {"entry naming no level", "", "names no level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool atStart : {true, false}) {
      SCOPED_TRACE(atStart ? "stored index on it at start" : "reached by completing the level before it");
      SetUp();
      PrefsData::GetLevelCount = 4;
      PrefsData::GetLevelIndex = atStart ? 1 : 0;
      // The capture must exist before StartGame, because the start-up variant logs its error
      // during the first frame.
      engine::LogCapture log;
      StartGame({"A", c.entry, "B"});
      if (!atStart) GameEvents::GameActionEvent.Send(GameState::LevelComplete);
      EXPECT_EQ(LevelName(), "B");
      EXPECT_EQ(PrefsData::GetLevelIndex, 2);
      // Reaching B by completing A counts once, 4 + 1 = 5, even though the index moved by two.
      EXPECT_EQ(PrefsData::GetLevelCount, atStart ? 4 : 5) << "the skipped level is not counted";
      int errors = 0;
      // Counts errors of any wording, so an extra message from another step of the failed build
      // would show up too.
      for (const engine::LogEntry& e : log.Entries()) errors += e.level == engine::LogLevel::Error;
      EXPECT_EQ(errors, 1);
      EXPECT_EQ(log.Count(engine::LogLevel::Error, c.reason), 1);

      // Play goes on: the sequence wraps round to A.
      GameEvents::GameActionEvent.Send(GameState::LevelComplete);
      EXPECT_EQ(LevelName(), "A");
    }
  }
}

TEST_F(LevelFlowTest, ASequenceOfLevelsThatCannotBeBuiltStopsAfterOnePass) {
  PrefsData::IsMatureLevels = 0;
  engine::LogCapture log;
  StartGame({"Nowhere", "M1", "", "Damaged"}, {"M1"});
  EXPECT_EQ(manager->curLevel.get(), nullptr);
  // Three entries cannot be built and are reported one by one; M1 is passed over by the mature
  // switch and adds no such line. One closing error then ends the search.
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "it is skipped"), 3);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "no level of the sequence can be shown"), 1);
}

namespace level_flow_test {
// Adds nothing to ControllerBase, so the handling of pivot and camera can be checked without any
// weapon's own behaviour.
class TestController : public Systems::Controllers::ControllerBase {
  SMK_CLASS(TestController, Systems::Controllers::ControllerBase)
};
}  // namespace level_flow_test
SMK_REGISTER(TestController, "Tests.Core.TestController") {}

TEST_F(LevelFlowTest, PivotAndCamerasFollowTheLevelAndTheSelectedWeapon) {
  // Two weapons; their pivots start elsewhere.
  std::vector<TestController*> controllers;
  for (auto type : {Enums::PunchType::Simple, Enums::PunchType::Arrow}) {
    auto* obj = engine::SceneObject::Create(engine::EnumName(type));
    auto* c = obj->AddComponent<TestController>();
    c->controllerType = type;
    c->lookingPivot = engine::SceneObject::Create("Pivot", obj->transform())->transform();
    c->positionVector = {0.5f, -0.4f, 1.2f};
    c->rotationVector = {10, 20, 0};
    obj->SetActive(false);
    controllers.push_back(c);
  }
  // The first frame is held back so that the controllers can be handed over and one of them
  // selected before LevelStart builds A and places the pivot.
  StartGame({"A", "C"}, {}, false);
  input->allControllers = {controllers[0], controllers[1]};
  input->SetTheActiveController(0, Enums::PunchType::Simple);
  Frame();  // LevelStart builds A
  ASSERT_EQ(LevelName(), "A");

  engine::Transform* levelCamera = manager->curLevel->GetLevelCamera();
  engine::Transform* pivot = controllers[0]->lookingPivot;
  EXPECT_EQ(pivot->parent(), levelCamera);
  EXPECT_NEAR((pivot->localPosition() - engine::Vec3{0.5f, -0.4f, 1.2f}).Length(), 0, 1e-5f);
  EXPECT_EQ(overlay->transform()->parent(), levelCamera);
  EXPECT_NEAR(overlay->transform()->localPosition().Length(), 0, 1e-5f);
  EXPECT_EQ(overlay->fieldOfView, 50) << "the overlay takes the level camera's field of view";
  EXPECT_EQ(controllers[0]->mainCam.get(), levelCamera->GetComponent<engine::Camera>());
  EXPECT_FLOAT_EQ(controllers[0]->distanceOffset, 0.5f);
  // Compared by angle because a quaternion and its negation stand for the same rotation.
  // PivotRotation has to match the pivot's world rotation after it was placed under the camera.
  EXPECT_NEAR(engine::Quat::Angle(controllers[0]->PivotRotation, pivot->rotation()), 0, 1e-3f);
  EXPECT_TRUE(overlay->sceneObject()->activeSelf());

  // Equipping the bow: the input manager switches first (it registered first), so the level
  // flow places the bow's pivot, not the old one.
  GameEvents::SelectPunchEvent.Send(1, Enums::PunchType::Arrow);
  EXPECT_EQ(input->_curController.get(), controllers[1]);
  EXPECT_EQ(controllers[1]->lookingPivot->parent(), levelCamera);
  EXPECT_EQ(manager->punchPivot.get(), controllers[1]->lookingPivot.get());

  // Level C keeps its own overlay field of view.
  GameEvents::GameActionEvent.Send(GameState::LevelComplete);
  ASSERT_EQ(LevelName(), "C");
  EXPECT_EQ(overlay->fieldOfView, 50);
  // The pivot has to move to the new level's camera, or it would stay attached to the old level,
  // which is destroyed at the end of the frame.
  EXPECT_EQ(controllers[1]->lookingPivot->parent(), manager->curLevel->GetLevelCamera());
}

TEST_F(LevelFlowTest, LevelCameraLeavesTheBannerStripAndTheWeaponLayer) {
  for (bool removed : {false, true}) {
    // Written before the level is instantiated: no frame runs here, so the camera must have its
    // rect by the time Instantiate returns.
    engine::Store::SetInt("RemoveAd", removed ? 1 : 0);
    engine::SceneObject* templ = engine::Resources::LoadTemplate("NewLevels/A");
    ASSERT_NE(templ, nullptr);
    engine::SceneObject* level = engine::Instantiate(templ);
    auto* cam = level->GetComponent<Components::LevelComponent>()->GetLevelCamera()->GetComponent<engine::Camera>();
    EXPECT_EQ(cam->rect, removed ? engine::Rect(0, 0, 1, 1) : engine::Rect(0, 0.08f, 1, 1));
    EXPECT_FALSE(cam->SeesLayer(11));
    // Guards against a camera that passes the check above merely because it sees no layer at all.
    EXPECT_TRUE(cam->SeesLayer(0));
  }
}

TEST_F(LevelFlowTest, DesignerModePlaysThePlacedLevelAndNeverRebuilds) {
  engine::SceneObject* placed = engine::Instantiate(engine::Resources::LoadTemplate("NewLevels/B"));
  levels_ = std::make_unique<DataSO>();
  engine::SceneObject* obj = engine::SceneObject::Create("LevelsManager");
  // Kept inactive while the fields are set, since activation runs the manager's start-up steps,
  // which depend on isTesting and levelIndexToUse.
  obj->SetActive(false);
  manager = obj->AddComponent<LevelsManager>();
  manager->isTesting = true;
  manager->levelIndexToUse = 4;
  manager->levelsData = levels_.get();
  obj->SetActive(true);
  Frame();  // first frame: LevelStart, which this mode does not handle

  EXPECT_EQ(manager->curLevel->sceneObject(), placed);
  EXPECT_EQ(manager->_curLevelIndex, 4);
  // The count follows from the chosen index, 4 + 1 = 5, and not from the stored default of 1.
  EXPECT_EQ(PrefsData::GetLevelCount, 5);
  // A placed level is already listening when the first frame sends LevelStart, so it hears the
  // state that a built level misses.
  EXPECT_EQ(Probe()->heard, (std::vector<GameState>{GameState::LevelStart}));
  GameEvents::GameActionEvent.Send(GameState::LevelComplete);
  EXPECT_EQ(manager->curLevel->sceneObject(), placed);
  EXPECT_EQ(PrefsData::GetLevelCount, 5);
}

TEST_F(LevelFlowTest, DesignerModeFindsALevelPlacedLaterInTheSameScene) {
  // As a designer's scene loads: the manager comes first, the placed level after it, and both
  // activate with the scene. A level switched off in the scene is not the one played.
  for (bool levelSwitchedOff : {false, true}) {
    SetUp();
    levels_ = std::make_unique<DataSO>();
    // The scene is filled while it is not yet the active one, so nothing starts until
    // SetActiveScene, and the manager at root 0 and the level at root 1 activate together.
    auto scene = std::make_unique<engine::Scene>("Designer", -1, false);
    auto managerObject = std::make_unique<engine::SceneObject>();
    manager = managerObject->AddComponent<LevelsManager>();
    manager->isTesting = true;
    manager->levelsData = levels_.get();
    engine::World::Get().AdoptRoot(scene.get(), std::move(managerObject));
    engine::World::Get().AdoptRoot(scene.get(), engine::Cloner::CloneDetached(engine::Resources::LoadTemplate("NewLevels/B")));
    engine::SceneObject* placed = scene->root(1);
    placed->SetActive(!levelSwitchedOff);
    engine::World::Get().SetActiveScene(std::move(scene));

    // No frame has run, so the manager must have found the level, or passed it over, during
    // SetActiveScene itself.
    if (levelSwitchedOff) {
      EXPECT_EQ(manager->curLevel.get(), nullptr);
    } else {
      ASSERT_NE(manager->curLevel.get(), nullptr);
      EXPECT_EQ(manager->curLevel->sceneObject(), placed);
    }
  }
}
