// The web shooter on a real character (the game's template): a body part is seized through
// the finger, shows its web, and either is flung by the lift or is let go when it is hit.
#include "../characters/RagdollFixture.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "weapons/WebShooterController.h"

namespace ragdoll_test {

using Torvik::Smackaroo::Scripts::Systems::Controllers::WebShooterController;

int g_ropePunchHits = 0;
void CountRopePunchHit() { ++g_ropePunchHits; }

class RopeCharacterTest : public RagdollTest {
 protected:
  void SetUp() override {
    RagdollTest::SetUp();
    Ground();
    alien = SpawnAlien({0, 0, 0}, 180);
    camera = SceneObject::Create("LevelCamera")->AddComponent<Camera>();
    camera->transform()->SetPosition({0, 1.2f, -4});
    SceneObject* o = SceneObject::Create("WebShooter");
    o->SetActive(false);
    o->transform()->SetPosition({0.3f, 0.8f, -3.4f});
    weapon = o->AddComponent<WebShooterController>();
    weapon->lookingPivot = o->transform();
    weapon->mainCam = camera;
    weapon->hittingLayer = (1 << Layer("Ragdoll")) | (1 << Layer("ActiveRagdoll")) | (1 << Layer("Default"));
    weapon->aimingLayer = weapon->hittingLayer | (1 << Layer("AimLayer"));
    o->SetActive(true);
    Step(2);
    g_ropePunchHits = 0;
    GameEvents::PunchHitEvent.Listen(&CountRopePunchHit);
  }
  void TearDown() override {
    GameEvents::PunchHitEvent.Remove(&CountRopePunchHit);
    RagdollTest::TearDown();
  }

  // Puts the finger on the part and starts the hold (the play area would call HoldInput).
  void Seize(ReceiverRagdoll* part) {
    Vec3 s = camera->WorldToScreenPoint(part->transform()->position());
    Input::InjectPointer({s.x, s.y}, true);
    Step();
    weapon->HoldInput();
    Step(2);
  }
  void Lift() {
    const Vec3 p = Input::mousePosition();
    Input::InjectPointer({p.x, p.y}, false);
    Step(2);
  }

  AlienProfile* alien = nullptr;
  Ref<Camera> camera;
  Ref<WebShooterController> weapon;
};

TEST_F(RopeCharacterTest, TheSeizedPartShowsItsWebAndTheLiftFlingsIt) {
  ReceiverRagdoll* head = Part(alien, "Head");
  Seize(head);
  ASSERT_TRUE(head->IsAttached());
  EXPECT_EQ(weapon->_heldRb.get(), head->rb());
  ASSERT_TRUE(head->webRope);
  EXPECT_TRUE(head->webRope->activeSelf());
  EXPECT_TRUE(record.hits.empty()) << "held is not down yet";

  const Vec3 before = head->rb()->position();
  const Vec3 forward = weapon->transform()->forward();
  Lift();
  EXPECT_FALSE(head->IsAttached());
  EXPECT_EQ(g_ropePunchHits, 1);
  EXPECT_EQ(record.hits.size(), 1u);
  Step(6);
  EXPECT_GT(Vec3::Dot(head->rb()->position() - before, forward), 0.05f) << "flung along the weapon's forward axis";
}

TEST_F(RopeCharacterTest, AHitOnTheHeldPartEndsTheDragAndTheLiftDoesNothing) {
  ReceiverRagdoll* hand = Part(alien, "LowerArm_R");
  Seize(hand);
  ASSERT_TRUE(weapon->_heldRb);
  hand->Hit({0, 0, 1});  // struck by something else while dragged
  EXPECT_FALSE(weapon->IsMouseDown);
  EXPECT_FALSE(weapon->_heldRb);
  EXPECT_EQ(weapon->_mSpringJoint->connectedBody.get(), nullptr);
  Lift();
  EXPECT_EQ(g_ropePunchHits, 0);
}

}  // namespace ragdoll_test
