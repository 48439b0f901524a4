// Joints: the dragging spring, ragdoll chains, reconnecting, breaking, hinges.
#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class JointTest : public PhysicsTest {
 protected:
  // The rope weapons' dragger: a kinematic body with a spring to the held body.
  SpringJoint* Dragger(Vec3 at, RigidBody* held, float spring, float damper, float maxDistance) {
    SceneObject* d = Make("Rigidbody dragger-1", at);
    d->AddComponent<RigidBody>()->SetKinematic(true);
    auto* j = d->AddComponent<SpringJoint>();
    j->anchor = {};
    j->SetSpring(spring);
    j->SetDamper(damper);
    j->SetMaxDistance(maxDistance);
    j->SetConnectedBody(held);
    return j;
  }
};

TEST_F(JointTest, SpringPullsTheBodyToTheAnchor) {
  RigidBody* held = DynamicSphere("Held", {0, 0, 0}, 0.25f);
  SpringJoint* j = Dragger({0, 0, 0}, held, 200, 5, 0);
  Step();
  EXPECT_TRUE(j->isConnected());
  // Drag the anchor away: the body follows and settles under it (gravity pulls a little).
  j->transform()->SetPosition({3, 2, 0});
  Step(200);
  Vec3 p = held->transform()->position();
  EXPECT_NEAR(p.x, 3, 0.05f);
  EXPECT_NEAR(p.y, 2 - 9.81f / 200, 0.05f);  // sag = m g / k
  EXPECT_LT(held->velocity().Length(), 0.1f);
}

TEST_F(JointTest, SpringRespectsMaxDistance) {
  // Seized where it is (the connected anchor is the body's origin), then the dragger rises 1.
  RigidBody* held = DynamicSphere("Held", {0, -1, 0}, 0.25f);
  SpringJoint* j = Dragger({0, -1, 0}, held, 500, 10, 2);
  Step();
  j->transform()->SetPosition({0, 0, 0});
  Step(100);
  // Hanging within the slack range: no force, it falls to just past the max distance.
  EXPECT_NEAR(j->currentDistance(), 2 + 9.81f / 500, 0.05f);
  EXPECT_NEAR(held->transform()->position().y, -2.0f, 0.06f);
  // Disconnecting (connected body none) lets it fall.
  j->SetConnectedBody(nullptr);
  Step(30);
  EXPECT_LT(held->transform()->position().y, -3.0f);
  // Reconnecting at run time rebuilds the joint around the new pose.
  j->transform()->SetPosition(held->transform()->position());
  j->SetConnectedBody(held);
  held->SetVelocity({});
  Step(60);
  EXPECT_TRUE(j->isConnected());
  EXPECT_LT(held->velocity().Length(), 0.2f);
}

TEST_F(JointTest, ChainOfCharacterJointsStaysConnectedUnderAnImpulse) {
  // Five capsule links hanging from a fixed point, each linked to the one above.
  std::vector<RigidBody*> links;
  for (int i = 0; i < 5; ++i) {
    SceneObject* o = Make("Link" + std::to_string(i), {0, -0.5f * i, 0});
    auto* cap = o->AddComponent<CapsuleCollider>();
    cap->radius = 0.1f;
    cap->height = 0.5f;
    cap->center = {0, -0.25f, 0};
    RigidBody* rb = o->AddComponent<RigidBody>();
    auto* j = o->AddComponent<CharacterJoint>();
    j->axis = {0, 1, 0};
    j->swingAxis = {1, 0, 0};
    if (i > 0) j->connectedBody = links.back();  // the first one holds on to the world
    links.push_back(rb);
  }
  Step(10);
  // A hard hit: 20 m/s on the last link.
  links.back()->AddForce({16, 0, 12}, ForceMode::Impulse);
  float worst = 0, settled = 0;
  for (int s = 0; s < 150; ++s) {
    Step();
    for (int i = 1; i < 5; ++i) {
      // The top of link i stays at the bottom of link i-1.
      Vec3 bottom = links[i - 1]->transform()->TransformPoint({0, -0.5f, 0});
      float gap = Vec3::Distance(bottom, links[i]->transform()->position());
      worst = std::max(worst, gap);
      if (s >= 100) settled = std::max(settled, gap);
    }
  }
  EXPECT_LT(worst, 0.1f);
  EXPECT_LT(settled, 0.02f);
  EXPECT_LT(Vec3::Distance(links[0]->transform()->position(), {0, 0, 0}), 0.02f);
  // And the chain did swing.
  EXPECT_GT(std::fabs(links.back()->transform()->position().x) + links.back()->velocity().Length(), 0.05f);
}

TEST_F(JointTest, CharacterJointLimitsEachAxis) {
  // Twist around `axis` within [low, high]; swing 1 around `swingAxis`; swing 2 around the third
  // axis. Positive angles turn the body by AngleAxis(angle, axis) against its connected body.
  struct Case {
    Vec3 spinAxis;
    float spin;      // radians per second
    float expected;  // degrees reached
  } cases[] = {
      {{0, 1, 0}, 2, 40}, {{0, 1, 0}, -2, -10},  // twist: uneven range
      {{1, 0, 0}, 2, 20}, {{1, 0, 0}, -2, -20},  // swing 1
      {{0, 0, 1}, 2, 50}, {{0, 0, 1}, -2, -50},  // swing 2
  };
  for (const Case& c : cases) {
    World::Get().Reset();
    SceneObject* o = Make("Part", {0, 0, 0});
    auto* box = o->AddComponent<BoxCollider>();
    box->size = {0.2f, 1, 0.2f};
    box->center = {0, 0.5f, 0};
    RigidBody* rb = o->AddComponent<RigidBody>();
    rb->useGravity = false;
    auto* j = o->AddComponent<CharacterJoint>();
    j->axis = {0, 1, 0};
    j->swingAxis = {1, 0, 0};
    j->SetLimits(-10, 40, 20, 50);
    Step();
    float reached = 0;
    for (int i = 0; i < 60; ++i) {
      rb->SetAngularVelocity(c.spinAxis * c.spin);  // keeps pushing against the limit
      Step();
      Quat q = rb->transform()->rotation();
      float a = 2 * std::atan2(Vec3::Dot({q.x, q.y, q.z}, c.spinAxis), q.w) * kRad2Deg;
      if (std::fabs(a) > std::fabs(reached)) reached = a;
    }
    EXPECT_NEAR(reached, c.expected, 4.0f) << "spin about (" << c.spinAxis.x << "," << c.spinAxis.y << ","
                                           << c.spinAxis.z << ") at " << c.spin;
  }
}

TEST_F(JointTest, JointBreaksAboveItsBreakForce) {
  RigidBody* weight = DynamicBox("Weight", {0, -1, 0}, {0.5f, 0.5f, 0.5f}, 10);
  auto* j = weight->sceneObject()->AddComponent<FixedJoint>();
  j->breakForce = 1000;  // holds 98 N
  Step(20);
  EXPECT_TRUE(j->isConnected());
  EXPECT_NEAR(j->currentForce().Length(), 98.1f, 5.0f);
  EXPECT_NEAR(weight->transform()->position().y, -1, 0.01f);
  Ref<FixedJoint> ref(j);
  weight->AddForce({0, -500, 0}, ForceMode::Impulse);
  Step(2);
  EXPECT_FALSE(ref) << "a broken joint is removed";
  Step(20);
  EXPECT_LT(weight->transform()->position().y, -1.5f);
}

TEST_F(JointTest, HingeTurnsAroundItsAxisWithinLimits) {
  SceneObject* o = Make("Door", {0, 0, 0});
  auto* box = o->AddComponent<BoxCollider>();
  box->size = {1, 2, 0.1f};
  box->center = {0.5f, 0, 0};
  RigidBody* rb = o->AddComponent<RigidBody>();
  rb->useGravity = false;
  auto* h = o->AddComponent<HingeJoint>();
  h->axis = {0, 1, 0};
  h->useMotor = true;
  h->motor.targetVelocity = 90;
  h->motor.force = 100;
  h->useLimits = true;
  h->limits.min = -45;
  h->limits.max = 60;
  Step(30);
  EXPECT_GT(h->angle(), 20.0f);
  Step(100);
  EXPECT_NEAR(h->angle(), 60, 3.0f);
  // Only turns around the hinge axis and stays on its pivot.
  EXPECT_LT(Vec3::Distance(rb->transform()->position(), {0, 0, 0}), 0.01f);
  Vec3 up = rb->transform()->rotation() * Vec3::Up();
  EXPECT_NEAR(up.y, 1, 1e-3f);
  h->SetMotor({-90, 100, false});
  Step(100);
  EXPECT_NEAR(h->angle(), -45, 3.0f);
}

TEST_F(JointTest, JointWithoutABodyWarnsAndDoesNothing) {
  SceneObject* o = Make("Loose", {0, 0, 0});
  auto* j = o->AddComponent<FixedJoint>();
  Step();
  EXPECT_FALSE(j->isConnected());
  // Once a body appears, the joint connects.
  o->AddComponent<SphereCollider>();
  o->AddComponent<RigidBody>();
  Step();
  EXPECT_TRUE(j->isConnected());
}

}  // namespace
}  // namespace physics_test
