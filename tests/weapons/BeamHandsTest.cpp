// The freezer and the acid hand: what the beam does to what it meets on each frame of a hold,
// the freezer's memory of the last frozen object, props under the beam, and the resets.
#include <string>
#include <vector>

#include "../core/InputTestRig.h"
#include "core/GameEvents.h"
#include "damage/Capabilities.h"
#include "engine/core/Log.h"
#include "weapons/AcidHandController.h"
#include "weapons/FreezeController.h"

using namespace input_test;
using Managers::GameEvents;
using Systems::Controllers::AcidHandController;
using Systems::Controllers::BeamHandController;
using Systems::Controllers::FreezeController;

namespace {

// A body part stand-in: counts what the hands call on it. Freeze() returns its own object the
// first time and none after (as a character's part does once its character is frozen).
class BeamTargetProbe : public engine::Behaviour, public Interfaces::IFreezable, public Interfaces::IDissolvable {
  SMK_CLASS(BeamTargetProbe, engine::Behaviour)
 public:
  int freezes = 0, acids = 0;
  void SetIsFreezing(bool) override {}
  engine::SceneObject* Freeze() override { return ++freezes == 1 ? sceneObject() : nullptr; }
  void SetIsDissolved(bool) override {}
  void ApplyAcid() override { ++acids; }
};

class PropProbe : public engine::Behaviour, public Interfaces::IProp {
  SMK_CLASS(PropProbe, engine::Behaviour)
 public:
  std::vector<engine::Vec3> interactions;
  std::vector<engine::Material*> materials;
  void Interact(engine::Vec3 direction) override { interactions.push_back(direction); }
  void Freeze(engine::Material* mat) override { materials.push_back(mat); }
};

int g_punchHits = 0;
void CountPunchHit() { ++g_punchHits; }

}  // namespace

SMK_REGISTER(BeamTargetProbe, "Tests.Weapons.BeamTargetProbe") {}
SMK_REGISTER(PropProbe, "Tests.Weapons.PropProbe") {}

namespace {

// Screen points of the three boxes in front of the wall: two characters side by side with no
// gap between them, and a prop.
const engine::Vec2 kLeft{190, 600}, kRight{350, 600}, kProp{270, 400}, kWall{60, 700};

class BeamHandsTest : public InputRigTest {
 protected:
  void SetUp() override {
    InputRigTest::SetUp();
    g_punchHits = 0;
    GameEvents::PunchHitEvent.Listen(&CountPunchHit);
    // Boxes at z 5 covering the three points; the two characters meet at screen x 270.
    left = Box("Left", kLeft)->sceneObject()->AddComponent<BeamTargetProbe>();
    right = Box("Right", kRight)->sceneObject()->AddComponent<BeamTargetProbe>();
    prop = Box("Prop", kProp)->sceneObject()->AddComponent<PropProbe>();
  }
  void TearDown() override {
    GameEvents::PunchHitEvent.Remove(&CountPunchHit);
    InputRigTest::TearDown();
  }

  // A box at depth 5 whose centre is under `screen`, 1.2 units wide and tall.
  engine::BoxCollider* Box(const std::string& name, engine::Vec2 screen) {
    engine::Ray r = camera->ScreenPointToRay(screen);
    engine::Vec3 at = r.origin + r.direction * (5 / r.direction.z);
    return MakeWall(name, {at.x, at.y, 5.6f}, {1.2f, 1.2f, 1.2f});
  }

  // A hand wired as in the game scene: beam, spray and the two beam ends.
  template <class C>
  C* MakeHand(Enums::PunchType type) {
    C* hand = MakeController<C>(type);
    engine::Transform* t = hand->transform();
    hand->lightningBoltPos = engine::SceneObject::Create("BoltPos", t)->transform();
    hand->lightningBoltPos->SetLocalPosition({0, 0, 0.3f});
    hand->lightningBolt = engine::SceneObject::Create("Beam", t)->AddComponent<engine::LineRenderer>();
    hand->lightningStart = engine::SceneObject::Create("Start")->transform();
    hand->lightningEnd = engine::SceneObject::Create("End")->transform();
    engine::ParticleSystem* spray = engine::SceneObject::Create("Spray", t)->AddComponent<engine::ParticleSystem>();
    spray->playOnAwake = false;
    hand->iceVfx = spray;
    hand->sceneObject()->SetActive(true);
    Frame();
    return hand;
  }
  FreezeController* Freezer() {
    FreezeController* f = MakeHand<FreezeController>(Enums::PunchType::Freezer);
    f->freezingMat = &iceMat;
    return f;
  }
  AcidHandController* AcidHand() {
    AcidHandController* a = MakeHand<AcidHandController>(Enums::PunchType::AcidHand);
    a->acidMat = &acidMat;
    return a;
  }

  // Press at `p` and hold there for `frames` frames (the press frame included).
  static void Hold(engine::Vec2 p, int frames) {
    Press(p);
    Frames(frames);
  }
  static void Sweep(engine::Vec2 p, int frames) {
    Move(p);
    Frames(frames);
  }

  engine::Material iceMat{"Ice"}, acidMat{"Acid"};
  engine::Ref<BeamTargetProbe> left, right;
  engine::Ref<PropProbe> prop;
};

TEST_F(BeamHandsTest, TheFreezerFreezesACharacterOnceWhileTheAcidHandAppliesAcidEveryFrame) {
  FreezeController* freezer = Freezer();
  Hold(kLeft, 10);
  EXPECT_EQ(left->freezes, 1) << "frozen once on entering the beam";
  EXPECT_EQ(freezer->_curFrozenObject.get(), left->sceneObject());
  Release(kLeft);
  Frame();
  freezer->sceneObject()->SetActive(false);

  AcidHandController* acid = AcidHand();
  Hold(kRight, 10);
  EXPECT_EQ(right->acids, 10) << "acid on every frame of the hold";
  EXPECT_EQ(right->freezes, 0);
  EXPECT_EQ(left->acids, 0);
  (void)acid;
}

TEST_F(BeamHandsTest, SweepingTheFreezerFromOneCharacterOntoAnotherLeavesTheSecondUnfrozenUntilTheBeamLeavesBoth) {
  FreezeController* freezer = Freezer();
  Hold(kLeft, 3);
  Sweep(kRight, 5);
  EXPECT_EQ(left->freezes, 1);
  EXPECT_EQ(right->freezes, 0) << "still remembering the first";
  Sweep(kWall, 2);  // something that is not freezable
  EXPECT_FALSE(freezer->_curFrozenObject);
  Sweep(kRight, 3);
  EXPECT_EQ(right->freezes, 1) << "frozen once the beam came back onto it";

  // Lifting the finger forgets too; the next hold on the same part freezes it again (on a
  // character's part that shatters the frozen character). That Freeze returns none, so nothing
  // is remembered and the beam calls it again on the next frame.
  Release(kRight);
  Frame();
  EXPECT_FALSE(freezer->_curFrozenObject);
  Hold(kRight, 2);
  EXPECT_EQ(right->freezes, 3);
}

TEST_F(BeamHandsTest, TheFreezerForgetsAFrozenObjectThatIsGoneAndKeepsItWhenTheRayMeetsNothing) {
  FreezeController* freezer = Freezer();
  Hold(kLeft, 2);
  ASSERT_EQ(freezer->_curFrozenObject.get(), left->sceneObject());
  // Nothing under the pointer at all: the memory stays.
  wall->sceneObject()->SetActive(false);
  Sweep(kWall, 3);
  EXPECT_EQ(freezer->_curFrozenObject.get(), left->sceneObject());
  Sweep(kRight, 2);
  EXPECT_EQ(right->freezes, 0);
  // The remembered object is destroyed: the next part under the beam freezes.
  engine::DestroyImmediate(left->sceneObject());
  Frame();
  EXPECT_EQ(right->freezes, 1);
}

TEST_F(BeamHandsTest, APropUnderEitherBeamIsPushedAlongTheRayAndGivenTheHandsMaterialEveryFrame) {
  struct Case {
    const char* hand;
    bool freezer;
  };
  for (Case c : {Case{"freezer", true}, Case{"acid hand", false}}) {
    SCOPED_TRACE(c.hand);
    prop->interactions.clear();
    prop->materials.clear();
    BeamHandController* hand = c.freezer ? static_cast<BeamHandController*>(Freezer()) : AcidHand();
    engine::Material* expected = c.freezer ? &iceMat : &acidMat;
    Hold(kProp, 6);
    ASSERT_EQ(prop->interactions.size(), 6u);
    ASSERT_EQ(prop->materials.size(), 6u);
    for (engine::Material* m : prop->materials) EXPECT_EQ(m, expected);
    ExpectSameDirection(prop->interactions.back(), camera->ScreenPointToRay(kProp).direction, "ray direction");
    // The beam spans the hand and the hit point.
    EXPECT_TRUE(hand->lightningBolt->enabled());
    EXPECT_NEAR((hand->lightningEnd->position() - hand->HittingData.point).Length(), 0, 1e-4f);
    EXPECT_NEAR((hand->lightningStart->position() - hand->lightningBoltPos->position()).Length(), 0, 1e-4f);
    Release(kProp);
    Frame();
    hand->sceneObject()->SetActive(false);
  }
}

TEST_F(BeamHandsTest, ALiftEndsTheSprayAndSendsPunchHitEventOnce) {
  FreezeController* freezer = Freezer();
  EXPECT_FALSE(freezer->lightningBolt->enabled()) << "the beam starts off";
  Hold(kWall, 3);
  EXPECT_TRUE(freezer->iceVfx->isPlaying());
  EXPECT_TRUE(freezer->target->sceneObject()->activeSelf());
  EXPECT_FALSE(hintHand->activeSelf());
  Release(kWall);
  Frame();
  EXPECT_EQ(g_punchHits, 1);
  EXPECT_FALSE(freezer->IsMouseDown);
  EXPECT_FALSE(freezer->iceVfx->isPlaying());
  EXPECT_FALSE(freezer->lightningBolt->enabled());
  EXPECT_FALSE(freezer->target->sceneObject()->activeSelf());
}

TEST_F(BeamHandsTest, LevelCompletionMidSprayStopsTheBeamWithoutPunchHitEvent) {
  for (bool isFreezer : {true, false}) {
    SCOPED_TRACE(isFreezer ? "freezer" : "acid hand");
    g_punchHits = 0;
    engine::LogCapture log;
    BeamHandController* hand = isFreezer ? static_cast<BeamHandController*>(Freezer()) : AcidHand();
    Hold(kLeft, 3);
    GameEvents::GameActionEvent.Send(Enums::GameState::LevelDone);
    EXPECT_TRUE(hand->IsMouseDown) << "only LevelComplete resets";
    GameEvents::GameActionEvent.Send(Enums::GameState::LevelComplete);
    EXPECT_FALSE(hand->IsMouseDown);
    EXPECT_FALSE(hand->iceVfx->isPlaying());
    EXPECT_FALSE(hand->lightningBolt->enabled());
    EXPECT_FALSE(hand->target->sceneObject()->activeSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "REset ME"), isFreezer ? 1 : 0);
    Release(kLeft);
    Frame();
    EXPECT_EQ(g_punchHits, 0) << "the later lift does nothing";
    hand->sceneObject()->SetActive(false);
  }
}

TEST_F(BeamHandsTest, TheOtherResetsClearTheHoldAndTheFreezerLogsEach) {
  engine::LogCapture log;
  FreezeController* freezer = Freezer();
  Hold(kWall, 2);
  freezer->ResetTheWeb(static_cast<Interfaces::IAttachable*>(nullptr));
  EXPECT_FALSE(freezer->IsMouseDown);
  EXPECT_FALSE(freezer->iceVfx->isPlaying());
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "REset ME!"), 1);
  Release(kWall);
  Frame();
  Hold(kWall, 2);
  freezer->ResetTheWeb();
  EXPECT_FALSE(freezer->IsMouseDown);
  EXPECT_FALSE(freezer->lightningBolt->enabled());
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "REset ME!!"), 1);
  EXPECT_EQ(g_punchHits, 0);
}

}  // namespace
