// The controller base: which touches start and end a hold, the aiming ray with its banner
// floor, the first-frame step, the destruction step and IsAlive.
#include <string>
#include <vector>

#include "InputTestRig.h"
#include "core/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/tweens/Tweens.h"

using namespace input_test;

namespace {

// Records the three calls of the input step; holds and releases like a weapon does.
class ProbeController : public ControllerBase {
  SMK_CLASS(ProbeController, ControllerBase)
 public:
  std::vector<std::string> calls;
  float bannerHeight = ControllerBase::DefaultBannerHeight;
  void HoldInput() override {
    calls.push_back("hold");
    IsMouseDown = true;
  }
  void ReleaseInput() override {
    calls.push_back("release");
    IsMouseDown = false;
  }
  void HandleTheAimTarget() override {
    if (IsMouseDown) RaycastForAiming(bannerHeight);
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (auto& c : calls) n += c == what;
    return n;
  }
};

}  // namespace

SMK_REGISTER(ProbeController, "Tests.Input.ProbeController") {}

namespace {

class ControllerBaseTest : public InputRigTest {
 protected:
  void SetUp() override {
    InputRigTest::SetUp();
    probe = MakeController<ProbeController>();
    probe->sceneObject()->SetActive(true);
    Frame();  // first-frame step
  }
  ProbeController* probe = nullptr;
};

TEST_F(ControllerBaseTest, APressOnThePlayAreaHoldsUntilTheFingerIsLifted) {
  Press({270, 480});
  Frame();
  EXPECT_EQ(probe->calls, std::vector<std::string>{"hold"});
  EXPECT_TRUE(playArea->IsHeldDown());
  Move({300, 500});
  Frames(3);
  EXPECT_EQ(probe->Count("hold"), 1) << "a hold starts only in the frame the finger goes down";
  Release({300, 500});
  Frame();
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"hold", "release"}));
  EXPECT_FALSE(probe->IsMouseDown);
  EXPECT_FALSE(playArea->IsHeldDown());
}

TEST_F(ControllerBaseTest, APressThatStartsOnAButtonStartsAndReleasesNothing) {
  Press({50, 910});  // on the button
  Frame();
  Move({270, 480});  // dragged over the play area and lifted there
  Frames(2);
  Release({270, 480});
  Frame();
  EXPECT_TRUE(probe->calls.empty());
  EXPECT_FALSE(playArea->IsHeldDown());
}

TEST_F(ControllerBaseTest, TheDebugBlockerStopsNewHoldsButNotTheReleaseOfARunningOne) {
  Press({270, 480});
  Frame();
  Helpers::DebugInputBlocker::IsBlocking = true;
  Release({270, 480});
  Frame();
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"hold", "release"}));

  Press({270, 480});
  Frame();
  Release({270, 480});
  Frame();
  EXPECT_EQ(probe->calls.size(), 2u) << "no hold while blocking, so no release either";

  engine::World::Get().Reset();
  EXPECT_FALSE(Helpers::DebugInputBlocker::IsBlocking) << "a reset clears the debug switch";
}

TEST_F(ControllerBaseTest, TheAimNeverEntersTheBannerStrip) {
  struct Case {
    float banner, pointerY, aimedY;
  } cases[] = {
      {300, 100, 300},  // below the banner height: aimed as if at it
      {300, 0, 300},
      {300, 299, 300},
      {300, 500, 500},  // above: as it is
      {250, 100, 250},  // the web shooter's lower floor
      {250, 280, 280},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("banner " + std::to_string(c.banner) + ", pointer y " + std::to_string(c.pointerY));
    probe->bannerHeight = c.banner;
    Press({200, c.pointerY});
    Frame();
    ASSERT_TRUE(probe->IsMouseDown);
    EXPECT_NEAR(target->position().x, 200, 1e-3f);
    EXPECT_NEAR(target->position().y, c.aimedY, 1e-3f);
    engine::Vec3 aimed = WallPointAt({200, c.aimedY});
    EXPECT_NEAR(probe->_aimingData.point.y, aimed.y, 1e-3f);
    ExpectSameDirection(probe->lookingPivot->forward(), aimed - probe->lookingPivot->position(), "pivot faces the aim");
    Release({200, c.pointerY});
    Frame();
  }
}

TEST_F(ControllerBaseTest, AnAimThatHitsNothingKeepsTheMarkerAndPivotWhereTheyWere) {
  // Only the lower half of the view has a wall now.
  wall->sceneObject()->transform()->SetPosition({0, -50, kWallZ + 0.5f});
  wall->size = {200, 100, 1};
  Press({200, 400});
  Frame();
  const engine::Vec3 marker = target->position();
  const engine::Quat facing = probe->lookingPivot->rotation();
  const engine::Vec3 hit = probe->_aimingData.point;
  ASSERT_NEAR(marker.y, 400, 1e-3f);

  Move({400, 900});  // the ray through the upper part meets nothing
  Frames(2);
  EXPECT_NEAR(target->position().x, marker.x, 1e-4f);
  EXPECT_NEAR(target->position().y, marker.y, 1e-4f);
  EXPECT_NEAR(engine::Quat::Dot(probe->lookingPivot->rotation(), facing), 1.0f, 1e-5f);
  EXPECT_NEAR((probe->_aimingData.point - hit).Length(), 0, 1e-5f) << "the last hit stays in the record";
}

TEST_F(ControllerBaseTest, TheAimingRayReachesSevenHundredUnits) {
  for (float z : {650.0f, 750.0f}) {
    SCOPED_TRACE("wall at z " + std::to_string(z));
    wall->sceneObject()->transform()->SetPosition({0, 0, z + 0.5f});
    wall->size = {5000, 5000, 1};
    probe->_aimingData = {};
    Press({270, 480});
    Frame();
    EXPECT_EQ(static_cast<bool>(probe->_aimingData.collider), z < ControllerBase::RayLength);
    Release({270, 480});
    Frame();
  }
}

TEST_F(ControllerBaseTest, CalculateRotationRecordsThePivotsWorldRotation) {
  probe->lookingPivot->SetRotation(engine::Quat::Euler({10, 20, 0}));
  probe->CalculateRotation();
  EXPECT_NEAR(engine::Quat::Dot(probe->PivotRotation, engine::Quat::Euler({10, 20, 0})), 1.0f, 1e-6f);
}

// First-frame step, from a freshly made controller each time.
class ControllerFirstFrameTest : public InputRigTest {};

TEST_F(ControllerFirstFrameTest, HidesTheMarkerSwitchesTheColliderOffAndTakesTheSoundManager) {
  auto* audio = engine::SceneObject::Create("Audio")->AddComponent<Managers::AudioManager>();
  auto* c = MakeController<ProbeController>();
  auto* col = engine::SceneObject::Create("Glove", c->transform())->AddComponent<engine::SphereCollider>();
  c->damageCol = col;
  c->sceneObject()->SetActive(true);
  ASSERT_TRUE(target->sceneObject()->activeSelf());
  Frame();
  EXPECT_FALSE(target->sceneObject()->activeSelf());
  EXPECT_FALSE(col->enabled());
  EXPECT_EQ(c->AudioManager.get(), audio);
}

TEST_F(ControllerFirstFrameTest, TakesTheMainCameraUnlessTheLevelAlreadyGaveOne) {
  auto* mainCamera = engine::SceneObject::Create("Main")->AddComponent<engine::Camera>();
  mainCamera->sceneObject()->SetTag("MainCamera");
  auto* fresh = MakeController<ProbeController>();
  fresh->mainCam = nullptr;
  auto* placed = MakeController<ProbeController>();  // the level flow set the level's camera
  fresh->sceneObject()->SetActive(true);
  placed->sceneObject()->SetActive(true);
  Frame();
  EXPECT_EQ(fresh->mainCam.get(), mainCamera);
  EXPECT_EQ(placed->mainCam.get(), camera.get());
}

TEST_F(ControllerFirstFrameTest, DestroyingAControllerKillsEveryTweenAndDelayedCallUnfinished) {
  auto* c = MakeController<ProbeController>();
  c->sceneObject()->SetActive(true);
  Frame();
  engine::SceneObject* box = engine::SceneObject::Create("Box");
  bool moved = false, called = false;
  engine::Tweens::Move(box->transform(), {5, 0, 0}, 1).OnComplete([&] { moved = true; });
  engine::Tweens::DelayedCall(0.5f, [&] { called = true; });
  Frames(2);
  engine::DestroyImmediate(c->sceneObject());
  EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
  Frames(90);
  EXPECT_FALSE(moved);
  EXPECT_FALSE(called);
  EXPECT_LT(box->transform()->position().x, 5.0f) << "left where it was, not completed";
}

// Whether IsAlive can be asked with a value of type P.
template <class P>
constexpr bool kAsksWith = requires(P p) { ControllerBase::IsAlive(p); };

TEST(ControllerBaseIsAlive, TellsLiveFromDestroyedAndNone) {
  engine::World::Get().Reset();
  engine::SceneObject* o = engine::SceneObject::Create("Thing");
  engine::Ref<engine::SceneObject> ref = o;
  engine::Ref<engine::Component> none;
  struct Plain {
    int x = 0;
  } plain;
  EXPECT_TRUE(ControllerBase::IsAlive(&plain)) << "anything that is no engine object counts as alive";
  EXPECT_FALSE(ControllerBase::IsAlive(static_cast<const Plain*>(nullptr)));
  EXPECT_FALSE(ControllerBase::IsAlive(nullptr));
  EXPECT_TRUE(ControllerBase::IsAlive(ref));
  EXPECT_TRUE(ControllerBase::IsAlive(o->handle()));
  engine::DestroyImmediate(o);
  EXPECT_FALSE(ControllerBase::IsAlive(ref));
  EXPECT_FALSE(ControllerBase::IsAlive(ref.handle()));
  EXPECT_FALSE(ControllerBase::IsAlive(none));
  EXPECT_FALSE(ControllerBase::IsAlive(engine::Handle{}));
  engine::World::Get().Reset();
}

TEST(ControllerBaseIsAlive, AsksByHandleSoADestroyedObjectIsNeverRead) {
  // A raw pointer to an object that may be gone cannot be asked about: reading it is what the
  // question must avoid. Only references and handles (slot + generation) are taken.
  EXPECT_FALSE(kAsksWith<engine::SceneObject*>);
  EXPECT_FALSE(kAsksWith<const engine::Transform*>);
  EXPECT_FALSE(kAsksWith<ControllerBase*>);
  EXPECT_TRUE(kAsksWith<engine::Ref<engine::Transform>>);
  EXPECT_TRUE(kAsksWith<engine::Handle>);

  // The memory of a destroyed object is soon reused by a new one; its old reference still reads
  // as gone, while the new object is alive under its own handle.
  engine::World::Get().Reset();
  std::vector<engine::Ref<engine::SceneObject>> old;
  for (int i = 0; i < 8; ++i) old.emplace_back(engine::SceneObject::Create("Old"));
  for (auto& r : old) engine::DestroyImmediate(r.get());
  std::vector<engine::Ref<engine::SceneObject>> fresh;
  for (int i = 0; i < 8; ++i) fresh.emplace_back(engine::SceneObject::Create("New"));
  for (auto& r : old) EXPECT_FALSE(ControllerBase::IsAlive(r));
  for (auto& r : fresh) EXPECT_TRUE(ControllerBase::IsAlive(r));
  engine::World::Get().Reset();
}

}  // namespace
