// Kinematic bodies carried far in one frame sweep their path: what lies along it begins its
// contact in that step (once per episode, as any contact), and a body the contact pushes moves
// in that same step.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class SweepTest : public PhysicsTest {
 protected:
  // A thin dynamic plate across the x axis at x = 0, floating.
  RigidBody* Plate() {
    RigidBody* plate = DynamicBox("Plate", {0, 1, 0}, {0.05f, 1, 1});
    plate->useGravity = false;
    return plate;
  }
};

TEST_F(SweepTest, AKinematicBoxMovedTwoUnitsInOneFrameThroughAThinBodyReportsTheContact) {
  RigidBody* plate = Plate();
  auto* plateRec = plate->sceneObject()->AddComponent<ContactRecorder>();
  RigidBody* box = KinematicBox("Box", {-1, 1, 0}, {0.3f, 0.3f, 0.3f});
  auto* boxRec = box->sceneObject()->AddComponent<ContactRecorder>();
  // What the contact does runs in the step it begins in: the plate, pushed, moves in it.
  boxRec->onContact = [plate](ContactRecorder*, const Collision&) { plate->AddForce({5, 0, 0}, ForceMode::VelocityChange); };
  Step(2);
  ASSERT_TRUE(boxRec->contacts.empty());

  box->transform()->SetPosition({1, 1, 0});  // straight through the plate, ending clear of it
  Step(1);
  ASSERT_EQ(boxRec->contacts.size(), 1u);
  ASSERT_EQ(plateRec->contacts.size(), 1u);
  EXPECT_EQ(boxRec->contacts[0].otherBody.get(), plate);
  EXPECT_EQ(plateRec->contacts[0].otherBody.get(), box);
  EXPECT_NEAR(boxRec->contacts[0].point.x, 0, 0.2f) << "met where the plate stands";
  EXPECT_LT(boxRec->contacts[0].normal.x, -0.9f) << "from the plate towards the box, which came from -x";
  EXPECT_GT(plateRec->contacts[0].relativeVelocity.x, 50) << "the box crossed 2 units in 0.02 s";
  EXPECT_GT(plate->transform()->position().x, 0.05f) << "pushed within the step of the contact";

  Step(5);  // no second begin for the same passage
  EXPECT_EQ(boxRec->contacts.size(), 1u);
  EXPECT_EQ(plateRec->contacts.size(), 1u);
}

TEST_F(SweepTest, ASweptPathMeetsOnlyWhatItsLayerCollidesWithAndWhatIsOn) {
  ProjectSettings::Get().SetCollision(20, 0, false);
  RigidBody* ghost = Plate();
  ghost->sceneObject()->SetLayer(20);
  auto* ghostRec = ghost->sceneObject()->AddComponent<ContactRecorder>();
  BoxCollider* off = StaticBox("Off", {0.5f, 1, 0}, {0.05f, 1, 1});
  off->SetEnabled(false);
  auto* offRec = off->sceneObject()->AddComponent<ContactRecorder>();
  RigidBody* box = KinematicBox("Box", {-1, 1, 0}, {0.3f, 0.3f, 0.3f});
  Step(1);
  box->transform()->SetPosition({1, 1, 0});
  Step(3);
  EXPECT_TRUE(ghostRec->contacts.empty());
  EXPECT_TRUE(offRec->contacts.empty());
}

TEST_F(SweepTest, ShortMovesIntoABodyBeginOnce) {
  // Moves of a fraction of the box's size are covered by the end pose: one begin, as before.
  RigidBody* plate = Plate();
  auto* plateRec = plate->sceneObject()->AddComponent<ContactRecorder>();
  RigidBody* box = KinematicBox("Box", {-0.6f, 1, 0}, {0.3f, 0.3f, 0.3f});
  for (int i = 0; i < 30; ++i) {
    box->transform()->SetPosition({-0.6f + 0.02f * i, 1, 0});
    Step(1);
  }
  EXPECT_EQ(plateRec->contacts.size(), 1u);
}

}  // namespace
}  // namespace physics_test
