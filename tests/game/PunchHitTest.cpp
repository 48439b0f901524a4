// The plain punch in the real game scene and Level_01: a press on a thin part (a leg) reaches
// that part and takes the character down, and a long frame right after the release (a device
// stall) runs the fixed steps it covers and the punch still lands.
#include "InputGameScene.h"
#include "characters/AlienProfile.h"
#include "characters/ReceiverRagdoll.h"
#include "core/PunchController.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"

using namespace input_test;
using namespace Torvik::Smackaroo::Scripts;
using Components::AlienProfile;
using Components::ReceiverRagdoll;
using Systems::Controllers::PunchController;

namespace {

class PunchHitTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    StartGame();
    punch = dynamic_cast<PunchController*>(input->GetActiveController());
    ASSERT_NE(punch, nullptr);
    alien = Find<AlienProfile>();
    ASSERT_NE(alien, nullptr);
    Frames(20);  // the level settles on screen
  }

  engine::Collider* PartCollider(const std::string& name) {
    for (ReceiverRagdoll* r : alien->sceneObject()->GetComponentsInChildren<ReceiverRagdoll>())
      if (r->sceneObject()->name() == name) return r->GetComponent<engine::Collider>();
    return nullptr;
  }
  // Where a finger presses the middle of a part's collider.
  engine::Vec2 ScreenPointOf(engine::Collider* c) {
    engine::Vec3 centre = c->transform()->TransformPoint(static_cast<engine::CapsuleCollider*>(c)->center);
    engine::Vec3 s = punch->mainCam->WorldToScreenPoint(centre);
    return {s.x, s.y};
  }
  void Hold(engine::Vec2 p, int frames) {
    engine::Input::InjectPointer(p, true);
    Frames(frames);
  }

  PunchController* punch = nullptr;
  AlienProfile* alien = nullptr;
};

TEST_F(PunchHitTest, TheGloveReachesALegsColliderAndTheCharacterGoesDown) {
  engine::Collider* shin = PartCollider("LowerLeg_L");
  ASSERT_NE(shin, nullptr);
  const engine::Vec2 p = ScreenPointOf(shin);
  Hold(p, 12);
  // The hitting ray goes past the character's whole-body capsule to the shin under the finger.
  ASSERT_TRUE(punch->HasPunchTarget());
  EXPECT_EQ(punch->HittingData.collider.get(), shin);
  engine::Input::InjectPointer(p, false);
  for (int f = 0; f < 20 && !alien->IsKilled(); ++f) Frame();
  EXPECT_TRUE(alien->IsKilled()) << "a punch on the shin takes the character down";
}

TEST_F(PunchHitTest, AFrameOfATenthOfASecondRunsItsStepsAndThePunchStillLands) {
  engine::Collider* chest = PartCollider("Spine");
  ASSERT_NE(chest, nullptr);
  const engine::Vec2 p = ScreenPointOf(chest);
  Hold(p, 12);
  engine::Input::InjectPointer(p, false);
  Frame();  // the release
  const float before = engine::Time::fixedTime;
  engine::World::Get().Frame(0.1f);  // the device stalls
  EXPECT_NEAR(engine::Time::fixedTime - before, 0.1f, 0.021f) << "the long frame ran the fixed steps it covers";
  for (int f = 0; f < 10 && !alien->IsKilled(); ++f) Frame();
  EXPECT_TRUE(alien->IsKilled()) << "the glove's path was swept and the collider stayed armed for its last step";
  Frames(20);
  EXPECT_FALSE(punch->damageCol->enabled()) << "and it is off again once the extension's last step has run";
}

}  // namespace
