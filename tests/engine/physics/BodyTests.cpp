// Rigid bodies: gravity, forces and impulses, frozen axes, kinematic bodies, field handling.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Reflection.h"

namespace physics_test {
namespace {

class BodyTest : public PhysicsTest {};

TEST_F(BodyTest, FreeFallLandsWhenAndWhereExpected) {
  Ground();
  const float h = 5.0f, r = 0.5f;
  RigidBody* ball = DynamicSphere("Ball", {2, h + r, -3}, r);
  auto* rec = ball->sceneObject()->AddComponent<ContactRecorder>();
  int steps = 0;
  while (rec->contacts.empty() && steps < 200) {
    Step();
    ++steps;
  }
  ASSERT_FALSE(rec->contacts.empty()) << "the ball never landed";
  float expected = std::sqrt(2 * h / 9.81f);
  EXPECT_NEAR(steps * Time::fixedDeltaTime, expected, 0.05f);
  // Lands below its start and comes to rest on the ground.
  Step(100);
  Vec3 p = ball->transform()->position();
  EXPECT_NEAR(p.x, 2, 0.01f);
  EXPECT_NEAR(p.z, -3, 0.01f);
  EXPECT_NEAR(p.y, r, 0.03f);
  EXPECT_LT(ball->velocity().Length(), 0.05f);
}

struct ForceCase {
  ForceMode mode;
  float mass;
  Vec3 amount;
  Vec3 expectedDv;  // after one step (gravity off)
};

TEST_F(BodyTest, ForceModesChangeVelocityByTheRightAmount) {
  const float dt = Time::fixedDeltaTime;
  const ForceCase cases[] = {
      {ForceMode::Impulse, 2.0f, {4, 0, 0}, {2, 0, 0}},            // J / m
      {ForceMode::Impulse, 0.5f, {0, 1, 2}, {0, 2, 4}},
      {ForceMode::VelocityChange, 7.0f, {0, 0, 3}, {0, 0, 3}},     // whatever the mass
      {ForceMode::Force, 2.0f, {10, 0, 0}, {10 * dt / 2, 0, 0}},   // F dt / m, one step only
      {ForceMode::Acceleration, 9.0f, {0, 5, 0}, {0, 5 * dt, 0}},  // a dt
  };
  for (const ForceCase& c : cases) {
    World::Get().Reset();
    RigidBody* rb = DynamicBox("Box", {0, 0, 0}, {1, 1, 1}, c.mass);
    rb->useGravity = false;
    Step();
    rb->AddForce(c.amount, c.mode);
    if (c.mode == ForceMode::Impulse || c.mode == ForceMode::VelocityChange) {
      // Instantaneous: visible before any step.
      Vec3 v = rb->velocity();
      EXPECT_NEAR(v.x, c.expectedDv.x, 1e-4f);
      EXPECT_NEAR(v.y, c.expectedDv.y, 1e-4f);
      EXPECT_NEAR(v.z, c.expectedDv.z, 1e-4f);
    }
    Step();
    Vec3 v = rb->velocity();
    EXPECT_NEAR(v.x, c.expectedDv.x, 1e-4f) << static_cast<int>(c.mode);
    EXPECT_NEAR(v.y, c.expectedDv.y, 1e-4f) << static_cast<int>(c.mode);
    EXPECT_NEAR(v.z, c.expectedDv.z, 1e-4f) << static_cast<int>(c.mode);
    // A force lasts one step: the velocity does not keep growing.
    Step();
    EXPECT_NEAR(rb->velocity().x, c.expectedDv.x, 1e-4f);
  }
}

TEST_F(BodyTest, ImpulseAtPositionAndTorqueImpulseSpinTheBody) {
  RigidBody* rb = DynamicBox("Box", {0, 0, 0}, {1, 1, 1}, 1);
  rb->useGravity = false;
  Step();
  rb->AddTorque({0, 1, 0}, ForceMode::Impulse);
  // Box of mass 1 and side 1: inertia 1/6 about each axis.
  EXPECT_NEAR(rb->angularVelocity().y, 6.0f, 0.01f);
  rb->SetAngularVelocity({});
  rb->AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
  EXPECT_LT(rb->angularVelocity().y, -1.0f);  // pushed at +x towards +z: turns about -y
}

TEST_F(BodyTest, FrozenAxesHold) {
  struct Case {
    int flags;
    bool frozenPos[3];
    bool frozenRot[3];
  };
  const Case cases[] = {
      {RigidBodyConstraints::FreezePositionZ, {false, false, true}, {false, false, false}},
      {RigidBodyConstraints::FreezePositionX | RigidBodyConstraints::FreezeRotationY, {true, false, false}, {false, true, false}},
      {RigidBodyConstraints::FreezeRotation, {false, false, false}, {true, true, true}},
      {RigidBodyConstraints::FreezeAll, {true, true, true}, {true, true, true}},
  };
  for (const Case& c : cases) {
    World::Get().Reset();
    RigidBody* rb = DynamicBox("Box", {1, 2, 3});
    rb->constraints = c.flags;  // written directly, read when the body is made
    Step();
    rb->AddForce({3, 4, 5}, ForceMode::Impulse);
    rb->AddTorque({1, 1, 1}, ForceMode::Impulse);
    Step(10);
    Vec3 v = rb->velocity(), w = rb->angularVelocity(), p = rb->transform()->position();
    Vec3 start{1, 2, 3};
    for (int axis = 0; axis < 3; ++axis) {
      if (c.frozenPos[axis]) {
        EXPECT_NEAR(v[axis], 0, 1e-5f) << c.flags << " axis " << axis;
        EXPECT_NEAR(p[axis], start[axis], 1e-4f) << c.flags << " axis " << axis;
      } else {
        EXPECT_GT(std::fabs(v[axis]), 0.5f) << c.flags << " axis " << axis;
      }
      if (c.frozenRot[axis])
        EXPECT_NEAR(w[axis], 0, 1e-5f) << c.flags << " axis " << axis;
      else
        EXPECT_GT(std::fabs(w[axis]), 0.5f) << c.flags << " axis " << axis;
    }
  }
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
  Ground();
  RigidBody* pusher = KinematicBox("Pusher", {-2, 0.5f, 0});
  RigidBody* box = DynamicBox("Box", {0, 0.5f, 0});
  Step(5);
  EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 1e-5f) << "kinematic bodies ignore gravity";
  // Animation-style moves: the transform is written, the body follows.
  for (int i = 0; i < 60; ++i) {
    pusher->transform()->SetPosition({-2 + 0.05f * i, 0.5f, 0});
    Step();
  }
  EXPECT_NEAR(pusher->position().x, -2 + 0.05f * 59, 1e-4f);
  EXPECT_GT(box->transform()->position().x, 0.5f) << "the dynamic box was pushed";
  EXPECT_NEAR(pusher->velocity().x, 0.05f / Time::fixedDeltaTime, 0.01f);
}

TEST_F(BodyTest, SwitchingKinematicKeepsThePose) {
  RigidBody* rb = KinematicBox("Bone", {0, 3, 0});
  Step();
  // Moved by animation after the last step, then let go: it starts from there, at rest.
  rb->transform()->SetPosition({1, 4, 0});
  rb->transform()->SetRotation(Quat::Euler(0, 45, 0));
  rb->SetKinematic(false);
  EXPECT_NEAR(rb->position().x, 1, 1e-5f);
  EXPECT_NEAR(rb->position().y, 4, 1e-5f);
  EXPECT_LT(rb->velocity().Length(), 1e-6f);
  Step();
  EXPECT_NEAR(rb->transform()->position().x, 1, 1e-4f);
  EXPECT_LT(rb->transform()->position().y, 4.0f);  // falling now
  Vec3 p = rb->transform()->position();
  rb->SetKinematic(true);
  Step(5);
  EXPECT_NEAR(rb->transform()->position().y, p.y, 1e-5f);
}

TEST_F(BodyTest, MovePositionOfKinematicBodyArrivesAfterTheStep) {
  RigidBody* rb = KinematicBox("Arm", {0, 0, 0});
  Step();
  rb->MovePosition({0, 0, 1});
  EXPECT_NEAR(rb->transform()->position().z, 0, 1e-6f);
  Step();
  EXPECT_NEAR(rb->transform()->position().z, 1, 1e-5f);
  EXPECT_NEAR(rb->velocity().z, 1 / Time::fixedDeltaTime, 0.01f);
}

TEST_F(BodyTest, TeleportingADynamicBodyKeepsItsVelocity) {
  RigidBody* rb = DynamicSphere("Ball", {0, 10, 0});
  rb->useGravity = false;
  Step();
  rb->SetVelocity({1, 0, 0});
  Step();
  rb->transform()->SetPosition({5, 5, 5});
  Step();
  EXPECT_NEAR(rb->transform()->position().x, 5 + Time::fixedDeltaTime, 1e-4f);
  EXPECT_NEAR(rb->transform()->position().y, 5, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);
}

TEST_F(BodyTest, DynamicChildBodyUnderDynamicParentKeepsItsOwnMotion) {
  RigidBody* parent = DynamicBox("Hip", {0, 10, 0});
  parent->useGravity = false;
  SceneObject* c = Make("Leg", {0, 8, 0}, parent->transform());
  c->AddComponent<BoxCollider>();
  RigidBody* child = c->AddComponent<RigidBody>();
  Step();
  parent->SetVelocity({0, 5, 0});
  Step(10);
  // The parent rose 1 unit; the child fell freely on its own and was not dragged along.
  EXPECT_NEAR(parent->transform()->position().y, 11, 1e-3f);
  float fall = 0.5f * 9.81f * (11 * Time::fixedDeltaTime) * (11 * Time::fixedDeltaTime);
  EXPECT_NEAR(child->transform()->position().y, 8 - fall, 0.05f);
  EXPECT_NEAR(child->position().y, child->transform()->position().y, 1e-4f);
}

TEST_F(BodyTest, InterpolationSmoothsBetweenSteps) {
  // 60 frames a second over 50 steps: at 1 unit per second the step pose is at the last
  // step's time, an interpolated one a step behind the frame time, an extrapolated one at it.
  struct Case {
    int mode;
    float lag;  // frame time minus shown x
    bool stepPose;
  } cases[] = {
      {RigidBodyInterpolation::None, 0, true},
      {RigidBodyInterpolation::Interpolate, 0.02f, false},
      {RigidBodyInterpolation::Extrapolate, 0, false},
  };
  for (const Case& c : cases) {
    World::Get().Reset();
    RigidBody* rb = DynamicSphere("Ball", {0, 0, 0});
    rb->useGravity = false;
    rb->interpolation = c.mode;
    rb->SetVelocity({1, 0, 0});
    for (int f = 0; f < 40; ++f) {
      World::Get().Frame(1.0f / 60);
      if (f < 3) continue;
      float x = rb->transform()->position().x;
      float expected = c.stepPose ? Time::fixedTime : Time::time - c.lag;
      ASSERT_NEAR(x, expected, 1e-3f) << "mode " << c.mode << " frame " << f;
      EXPECT_NEAR(rb->position().x, Time::fixedTime, 1e-3f) << "the body itself is at the step pose";
    }
    // A teleport still moves it, blending does not drag it back.
    rb->transform()->SetPosition({10, 0, 0});
    World::Get().Frame(1.0f / 60);
    World::Get().Frame(1.0f / 60);
    EXPECT_GT(rb->transform()->position().x, 9.9f) << "mode " << c.mode;
    EXPECT_LT(rb->transform()->position().x, 10.1f) << "mode " << c.mode;
  }
}

TEST_F(BodyTest, SleepsAtRestAndWakesUp) {
  Ground();
  RigidBody* rb = DynamicBox("Box", {0, 0.5f, 0});
  // Bodies of other shapes at rest too: nothing about them changes, so nothing keeps them awake.
  RigidBody* ball = DynamicSphere("Ball", {3, 0.5f, 0});
  SceneObject* log = Make("Log", {-3, 0.25f, 0});
  auto* cap = log->AddComponent<CapsuleCollider>();
  cap->direction = 0;
  cap->radius = 0.25f;
  RigidBody* logBody = log->AddComponent<RigidBody>();
  Step(200);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_TRUE(ball->IsSleeping());
  EXPECT_TRUE(logBody->IsSleeping());
  rb->WakeUp();
  EXPECT_FALSE(rb->IsSleeping());
  rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
  Step();
  EXPECT_GT(rb->transform()->position().y, 0.55f);
}

TEST_F(BodyTest, DragSlowsTheBody) {
  RigidBody* rb = DynamicSphere("Ball", {0, 0, 0});
  rb->useGravity = false;
  rb->drag = 1.0f;
  Step();
  rb->SetVelocity({10, 0, 0});
  Step(50);  // one second
  float expected = 10 * std::pow(1 / (1 + 1.0f * Time::fixedDeltaTime), 50);
  EXPECT_NEAR(rb->velocity().x, expected, 0.05f);
}

TEST_F(BodyTest, MemberTableUsesTheTemplateNames) {
  const ClassInfo& cls = RigidBody::StaticClass();
  for (const char* n : {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints", "interpolation",
                        "collisionDetectionMode"})
    EXPECT_NE(cls.FindField(n), nullptr) << n;
  // A field written through the table before the object is active is used when the body is made.
  SceneObject* o = SceneObject::Create("Template");
  o->SetActive(false);
  o->AddComponent<SphereCollider>();
  RigidBody* rb = o->AddComponent<RigidBody>();
  cls.FindField("mass")->Get<float>(rb) = 4.0f;
  cls.FindField("useGravity")->Get<bool>(rb) = false;
  o->SetActive(true);
  rb->AddForce({8, 0, 0}, ForceMode::Impulse);
  Step();
  EXPECT_NEAR(rb->velocity().x, 2, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, 0, 1e-6f);
  // Written directly while alive: picked up at the next step.
  rb->useGravity = true;
  Step();
  EXPECT_LT(rb->velocity().y, -0.1f);
  // ...or by the next call on the body: a push right after a direct write counts.
  rb->isKinematic = true;
  Step();
  rb->isKinematic = false;
  rb->AddForce({0, 0, 8}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().z, 2, 1e-4f);
}

TEST_F(BodyTest, CentreOfMassIsTheColliderCentre) {
  SceneObject* o = Make("Limb", {0, 0, 0});
  auto* cap = o->AddComponent<CapsuleCollider>();
  cap->center = {0, -0.5f, 0};
  cap->height = 1;
  cap->radius = 0.1f;
  RigidBody* rb = o->AddComponent<RigidBody>();
  rb->useGravity = false;
  Step();
  EXPECT_NEAR(rb->worldCenterOfMass().y, -0.5f, 1e-5f);
  // Spinning about its centre: the pivot circles, the centre stays.
  rb->SetAngularVelocity({0, 0, 3});
  Step(10);
  EXPECT_NEAR(rb->worldCenterOfMass().y, -0.5f, 1e-4f);
  EXPECT_GT(std::fabs(rb->transform()->position().x), 0.1f);
}

}  // namespace
}  // namespace physics_test
