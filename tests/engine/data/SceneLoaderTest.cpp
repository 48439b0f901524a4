/*
 * Drives scene loading in its three forms: at once, deferred to the end of the frame, and in the
 * background through an operation object that can be polled. Scenes are chosen by index in the
 * build list or by name. The tests advance the world with Frame and then look at the active scene,
 * the names collected by a scene-loaded hook and the log of created components. A request that
 * fails has to leave the scene that was active in place.
 */
#include "engine/data/SceneLoader.h"

#include <gtest/gtest.h>

#include "DataFixture.h"
#include "TestTypes.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace datatest;

namespace {

class SceneLoaderTest : public DataTest {
 protected:
  // The base fixture goes first because it resets the world; the hook is added to the clean world
  // after that.
  void SetUp() override {
    DataTest::SetUp();
    CallLog().clear();
    hook_ = World::Get().AddSceneLoadedHook([this](Scene* s) { loaded_.push_back(s->name()); });
  }
  void TearDown() override {
    // The hook captures this fixture, so it is removed before the fixture goes away and before the
    // world is reset.
    World::Get().RemoveSystem(hook_);
    DataTest::TearDown();
  }
  int hook_ = 0;
  std::vector<std::string> loaded_;
};

TEST_F(SceneLoaderTest, LoadByIndexAndByNameReplacesTheActiveScene) {
  ASSERT_EQ(SceneLoader::SceneCount(), 2);
  ASSERT_TRUE(SceneLoader::LoadSceneNow(0));
  EXPECT_EQ(SceneLoader::ActiveSceneName(), "Alpha");
  EXPECT_EQ(SceneLoader::ActiveSceneIndex(), 0);
  Scene* alpha = World::Get().activeScene();
  SceneObject* manager = alpha->Find("Manager");
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->activeInHierarchy());
  EXPECT_FALSE(alpha->Find("Sleeper")->activeInHierarchy());  // created per its own flag
  EXPECT_EQ(CallLog(), std::vector<std::string>{"created Manager"});

  // The deferred load swaps at the end of the frame, not under the caller's feet.
  Ref<SceneObject> old(manager);
  // True means the request was accepted, not that the scene has changed: the active scene is still
  // Alpha until the next Frame.
  ASSERT_TRUE(SceneLoader::LoadScene("Beta"));
  EXPECT_EQ(SceneLoader::ActiveSceneName(), "Alpha");
  World::Get().Frame(0.02f);
  EXPECT_EQ(SceneLoader::ActiveSceneName(), "Beta");
  EXPECT_EQ(SceneLoader::ActiveSceneIndex(), 1);
  EXPECT_FALSE(old);
  ASSERT_NE(World::Get().activeScene()->Find("Board"), nullptr);
  EXPECT_EQ(World::Get().activeScene()->Find("Board")->tag(), "Ground");
  EXPECT_EQ(loaded_, (std::vector<std::string>{"Alpha", "Beta"}));

  // A scene outside the build list loads by name with no index.
  ASSERT_TRUE(SceneLoader::LoadSceneNow("Loose"));
  // -1 stands for an active scene that has no place in the build list.
  EXPECT_EQ(SceneLoader::ActiveSceneIndex(), -1);
}

TEST_F(SceneLoaderTest, BadRequestsFailAtOnceAndLeaveTheActiveScene) {
  ASSERT_TRUE(SceneLoader::LoadSceneNow("Alpha"));
  LogCapture log;
  EXPECT_FALSE(SceneLoader::LoadScene(5));
  EXPECT_FALSE(SceneLoader::LoadScene(-1));
  EXPECT_FALSE(SceneLoader::LoadSceneNow("Nowhere"));
  EXPECT_EQ(SceneLoader::LoadSceneAsync(2), nullptr);
  // One error for each of the four requests above, whichever form of load was used. The index 2 is
  // just past the two scenes in the list.
  EXPECT_EQ(log.Count(LogLevel::Error, "Scene load"), 4);
  World::Get().Frame(0.02f);
  EXPECT_EQ(SceneLoader::ActiveSceneName(), "Alpha");
  EXPECT_FALSE(SceneLoader::IsLoading());

  // A broken document: refused at once, or reported by the background load when it parses.
  log.Clear();
  EXPECT_FALSE(SceneLoader::LoadScene("Broken"));
  EXPECT_EQ(log.Count(LogLevel::Error, "Broken.scene.json: Half: Recorder.value: wrong value type"), 1);
  auto op = SceneLoader::LoadSceneAsync("Broken");
  // Unlike an index out of range, a scene that exists but has a bad document still gives an
  // operation, and the failure shows up on that.
  ASSERT_NE(op, nullptr);
  // Limited to five frames, so a load that never finishes fails the check below instead of hanging
  // the test.
  for (int i = 0; i < 5 && !op->isDone(); ++i) World::Get().Frame(0.02f);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_NE(op->error().find("Recorder.value"), std::string::npos);
  EXPECT_EQ(SceneLoader::ActiveSceneName(), "Alpha");
  ASSERT_NE(World::Get().activeScene()->Find("Manager"), nullptr);
}

TEST_F(SceneLoaderTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  ASSERT_TRUE(SceneLoader::LoadSceneNow(0));
  auto op = SceneLoader::LoadSceneAsync(1);
  ASSERT_NE(op, nullptr);
  // Set before the first frame runs, so the load cannot activate the scene before it is held.
  op->SetAllowSceneActivation(false);
  EXPECT_EQ(op->progress(), 0.0f);

  float last = 0;
  for (int i = 0; i < 10; ++i) {
    World::Get().Frame(0.02f);
    // Progress may stand still but must not go back from one frame to the next.
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneLoader::ActiveSceneName(), "Alpha");
  EXPECT_TRUE(SceneLoader::IsLoading());

  op->SetAllowSceneActivation(true);
  // Once activation is allowed, a single frame is enough to swap the scene and finish the
  // operation.
  World::Get().Frame(0.02f);
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(SceneLoader::ActiveSceneName(), "Beta");
  EXPECT_EQ(loaded_.back(), "Beta");
}

TEST_F(SceneLoaderTest, ReloadRebuildsTheActiveSceneAndKeepsObjectsMarkedToSurvive) {
  ASSERT_TRUE(SceneLoader::LoadSceneNow("Alpha"));
  SceneObject* keeper = SceneObject::Create("Keeper");
  World::Get().KeepAcrossLoads(keeper);
  Ref<SceneObject> first(World::Get().activeScene()->Find("Manager"));
  // Differs from the document's 1, so the check after the reload can tell a rebuilt object from a
  // reused one.
  first->GetComponent<Recorder>()->value = 50;

  ASSERT_TRUE(SceneLoader::ReloadActiveScene());
  World::Get().Frame(0.02f);
  EXPECT_FALSE(first);
  SceneObject* second = World::Get().activeScene()->Find("Manager");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetComponent<Recorder>()->value, 1);  // from the document, not the old state
  EXPECT_EQ(SceneLoader::ActiveSceneName(), "Alpha");
  // The very same object, now found in the persistent scene, which the reload does not clear.
  EXPECT_EQ(World::Get().persistentScene()->Find("Keeper"), keeper);
  EXPECT_EQ(CallLog(), (std::vector<std::string>{"created Manager", "created Manager"}));
}

}  // namespace
