// Contact and trigger begins: once per touching episode, to both sides and to a parent body's
// object, filtered by the collision matrix, safe when handlers destroy things.
#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsWorld.h"

namespace physics_test {
namespace {

class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, BeginsOncePerTouchAndAgainAfterSeparation) {
  BoxCollider* ground = Ground();
  auto* groundRec = ground->sceneObject()->AddComponent<ContactRecorder>();
  RigidBody* ball = DynamicSphere("Ball", {0, 2, 0});
  auto* rec = ball->sceneObject()->AddComponent<ContactRecorder>();
  Step(120);  // falls, bounces a little, rests (and may fall asleep)
  ASSERT_EQ(rec->contacts.size(), 1u);
  ASSERT_EQ(groundRec->contacts.size(), 1u);
  EXPECT_EQ(rec->contacts[0].other.get(), ground);
  EXPECT_EQ(groundRec->contacts[0].other.get(), ball->GetComponent<Collider>());
  EXPECT_EQ(groundRec->contacts[0].otherBody.get(), ball);
  EXPECT_EQ(rec->contacts[0].otherBody.get(), nullptr);
  // The normal points from the other collider towards the receiver; the point is on the surface.
  EXPECT_NEAR(rec->contacts[0].normal.y, 1, 1e-3f);
  EXPECT_NEAR(groundRec->contacts[0].normal.y, -1, 1e-3f);
  EXPECT_NEAR(rec->contacts[0].point.y, 0, 0.05f);
  // Relative velocity: the other side relative to the receiver, at impact (about sqrt(2 g h)).
  EXPECT_GT(rec->contacts[0].relativeVelocity.y, 4.5f);
  EXPECT_LT(groundRec->contacts[0].relativeVelocity.y, -4.5f);

  // Lift it off and drop it again: a second episode.
  ball->transform()->SetPosition({0, 2, 0});
  ball->SetVelocity({});
  Step(120);
  EXPECT_EQ(rec->contacts.size(), 2u);
  EXPECT_EQ(groundRec->contacts.size(), 2u);
}

TEST_F(ContactTest, TriggerBeginsOnBothSidesOnce) {
  BoxCollider* zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2});
  zone->isTrigger = true;
  auto* zoneRec = zone->sceneObject()->AddComponent<ContactRecorder>();
  RigidBody* ball = DynamicSphere("Ball", {0, 3, 0}, 0.25f);
  auto* ballRec = ball->sceneObject()->AddComponent<ContactRecorder>();
  Step(60);  // falls through the trigger
  ASSERT_EQ(zoneRec->triggers.size(), 1u);
  EXPECT_EQ(zoneRec->triggers[0].get(), ball->GetComponent<Collider>());
  ASSERT_EQ(ballRec->triggers.size(), 1u);
  EXPECT_EQ(ballRec->triggers[0].get(), zone);
  EXPECT_TRUE(zoneRec->contacts.empty());
  EXPECT_LT(ball->transform()->position().y, -1.5f) << "a trigger does not stop bodies";
}

TEST_F(ContactTest, MaterialsSetFrictionAndBounce) {
  // A box sliding at 4 units per second for one second on the ground (friction 0.6, no
  // material) stops after v^2 / (2 mu g), or slides 4 units without friction.
  auto slide = [](float mu) {
    float decel = mu * 9.81f;
    return 4 / std::max(decel, 1e-6f) < 1 ? 16 / (2 * decel) : 4 - 0.5f * decel;
  };
  struct Case {
    float friction, bounce;
    PhysicsMaterialCombine combine;
    float combinedFriction;
    bool bounces;
  } cases[] = {
      {0.6f, 0, PhysicsMaterialCombine::Average, 0.6f, false},  // the defaults
      {0, 0, PhysicsMaterialCombine::Average, 0.3f, false},     // average with the ground's 0.6
      {0, 0, PhysicsMaterialCombine::Minimum, 0, false},
      {0.8f, 1, PhysicsMaterialCombine::Maximum, 0.8f, true},
  };
  for (const Case& c : cases) {
    World::Get().Reset();
    PhysicsMaterial mat;
    mat.dynamicFriction = c.friction;
    mat.bounciness = c.bounce;
    mat.frictionCombine = mat.bounceCombine = c.combine;
    Ground();
    RigidBody* slider = DynamicBox("Slider", {0, 0.5f, 0});
    slider->GetComponent<Collider>()->SetSharedMaterial(&mat);
    Step();
    slider->SetVelocity({4, 0, 0});
    Step(50);
    EXPECT_NEAR(slider->transform()->position().x, slide(c.combinedFriction), 0.15f)
        << c.friction << "/" << static_cast<int>(c.combine);
    RigidBody* ball = DynamicSphere("Ball", {5, 3, 5});
    ball->GetComponent<Collider>()->SetSharedMaterial(&mat);
    float top = 0;
    bool landed = false;
    for (int i = 0; i < 100; ++i) {
      Step();
      float y = ball->transform()->position().y;
      if (y < 0.6f) landed = true;
      if (landed) top = std::max(top, y);
    }
    if (c.bounces)
      EXPECT_GT(top, 2.0f);
    else
      EXPECT_LT(top, 0.7f);
  }
}

TEST_F(ContactTest, ColliderTurnedIntoATriggerAtRunTime) {
  BoxCollider* floor = StaticBox("Floor", {0, 0, 0}, {4, 0.2f, 4});
  auto* floorRec = floor->sceneObject()->AddComponent<ContactRecorder>();
  RigidBody* ball = DynamicSphere("Ball", {0, 1, 0}, 0.25f);
  Step(60);
  EXPECT_NEAR(ball->transform()->position().y, 0.35f, 0.03f) << "rests on the floor";
  EXPECT_EQ(floorRec->contacts.size(), 1u);
  floor->SetIsTrigger(true);
  Step(30);
  EXPECT_LT(ball->transform()->position().y, -0.5f) << "falls through the trigger";
  ASSERT_EQ(floorRec->triggers.size(), 1u);
  EXPECT_EQ(floorRec->triggers[0].get(), ball->GetComponent<Collider>());
}

TEST_F(ContactTest, KinematicPairsAndKinematicVersusStaticAreReported) {
  // A standing character's kinematic body part and a kinematic punch arm.
  RigidBody* part = KinematicBox("Part", {0, 1, 0});
  auto* partRec = part->sceneObject()->AddComponent<ContactRecorder>();
  RigidBody* arm = KinematicBox("Arm", {0, 1, -3}, {0.3f, 0.3f, 1});
  auto* armRec = arm->sceneObject()->AddComponent<ContactRecorder>();
  BoxCollider* wall = StaticBox("Wall", {0, 1, 3}, {4, 4, 0.2f});
  Step();
  EXPECT_TRUE(armRec->contacts.empty());
  for (int i = 0; i < 40; ++i) {
    arm->transform()->SetPosition({0, 1, -3 + 0.15f * i});
    Step();
  }
  ASSERT_EQ(armRec->ContactsWith(part->sceneObject()), 1);
  EXPECT_EQ(partRec->ContactsWith(arm->sceneObject()), 1);
  EXPECT_EQ(armRec->ContactsWith(wall->sceneObject()), 1);
  EXPECT_NEAR(part->transform()->position().z, 0, 1e-6f) << "kinematic bodies are not pushed";
}

TEST_F(ContactTest, ColliderOnChildBelongsToTheParentBodyAndReachesBothObjects) {
  Ground();
  SceneObject* root = Make("Root", {0, 3, 0});
  RigidBody* rb = root->AddComponent<RigidBody>();
  auto* rootRec = root->AddComponent<ContactRecorder>();
  SceneObject* child = Make("Foot", {1, 2, 0}, root->transform());
  auto* foot = child->AddComponent<SphereCollider>();
  foot->radius = 0.25f;
  auto* childRec = child->AddComponent<ContactRecorder>();
  Step();
  EXPECT_EQ(foot->attachedRigidbody(), rb);
  Step(100);
  ASSERT_EQ(childRec->contacts.size(), 1u);
  ASSERT_EQ(rootRec->contacts.size(), 1u);
  EXPECT_EQ(rootRec->contacts[0].self.get(), foot);
  // The child moved with the body (its local placement is kept).
  EXPECT_NEAR(child->transform()->position().y, 0.25f, 0.05f);
  EXPECT_NEAR(child->transform()->localPosition().x, 1, 1e-3f);
  // A ray on the child collider reports the body's transform and the child's collider.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({1, 5, 0}, {0, -1, 0}), 10, Physics::AllLayers, hit));
  EXPECT_EQ(hit.collider.get(), foot);
  EXPECT_EQ(hit.rigidbody.get(), rb);
  EXPECT_EQ(hit.transform.get(), root->transform());
  EXPECT_EQ(hit.collider->sceneObject(), child);
}

TEST_F(ContactTest, CollisionMatrixAndLayersFilterContacts) {
  ProjectSettings& ps = ProjectSettings::Get();
  ps.layers[8] = "Ragdoll";
  ps.layers[9] = "Props";
  ps.SetCollision(8, 9, false);
  BoxCollider* ground = Ground();
  ground->sceneObject()->SetLayer(9);
  RigidBody* ball = DynamicSphere("Ball", {0, 2, 0});
  ball->sceneObject()->SetLayer(8);
  auto* rec = ball->sceneObject()->AddComponent<ContactRecorder>();
  Step(60);
  EXPECT_TRUE(rec->contacts.empty());
  EXPECT_LT(ball->transform()->position().y, -2) << "passes through a layer it does not collide with";

  // Moving it to a colliding layer takes effect at the next step.
  ball->transform()->SetPosition({0, 2, 0});
  ball->SetVelocity({});
  ball->sceneObject()->SetLayer(0);
  Step(60);
  EXPECT_EQ(rec->contacts.size(), 1u);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);

  // Changing the matrix at run time also applies at the next step.
  ps.SetCollision(0, 9, false);
  Step(30);
  EXPECT_LT(ball->transform()->position().y, 0);
}

TEST_F(ContactTest, DestroyingBodiesInsideTheirOwnHandlerIsSafe) {
  Ground();
  // Several bodies landing together; each destroys itself and the next one when it lands.
  std::vector<RigidBody*> balls;
  for (int i = 0; i < 4; ++i) balls.push_back(DynamicSphere("Ball" + std::to_string(i), {i * 1.2f, 1, 0}));
  for (int i = 0; i < 4; ++i) {
    auto* rec = balls[i]->sceneObject()->AddComponent<ContactRecorder>();
    Ref<SceneObject> next = balls[(i + 1) % 4]->sceneObject();
    rec->onContact = [next](ContactRecorder* self, const Collision&) {
      Ref<SceneObject> other = next;  // this handler dies with its object below
      DestroyImmediate(self->sceneObject());
      if (other) DestroyImmediate(other.get());
    };
  }
  SceneObject* groundObj = World::Get().activeScene()->root(0);
  auto* groundRec = groundObj->AddComponent<ContactRecorder>();
  std::vector<std::string> heard;
  // Whatever the ground hears must be alive while it is told (a sanitizer build checks this).
  groundRec->onContact = [&heard](ContactRecorder*, const Collision& c) {
    heard.push_back(c.sceneObject->name() + "/" + c.collider->sceneObject()->name());
  };
  Step(60);
  EXPECT_EQ(World::Get().activeScene()->rootCount(), 1u) << "every ball is gone, the ground stays";
  EXPECT_EQ(World::Get().activeScene()->root(0), groundObj);
  EXPECT_LE(heard.size(), 4u);
  Step(5);
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}), 10, Physics::AllLayers, hit));
  EXPECT_EQ(hit.collider->sceneObject()->name(), "Ground");
}

TEST_F(ContactTest, DisabledColliderStopsReportingAtOnce) {
  Ground();
  RigidBody* a = DynamicSphere("A", {0, 1.0f, 0});
  RigidBody* b = DynamicSphere("B", {0.9f, 1.0f, 0});
  auto* recA = a->sceneObject()->AddComponent<ContactRecorder>();
  auto* recB = b->sceneObject()->AddComponent<ContactRecorder>();
  Collider* colB = b->GetComponent<Collider>();
  // A's handler switches B's collider off: B hears nothing of the contact with A.
  recA->onContact = [colB](ContactRecorder*, const Collision& c) {
    if (c.collider == colB) colB->SetEnabled(false);
  };
  Step(2);
  EXPECT_EQ(recA->ContactsWith(b->sceneObject()), 1);
  EXPECT_EQ(recB->ContactsWith(a->sceneObject()), 0);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Ray({0.9f, 0.5f, -5}, {0, 0, 1}), 4.5f, Physics::AllLayers, hit));
}

TEST_F(ContactTest, InactiveBehavioursHearNothing) {
  Ground();
  RigidBody* ball = DynamicSphere("Ball", {0, 1, 0});
  auto* rec = ball->sceneObject()->AddComponent<ContactRecorder>();
  rec->SetEnabled(false);
  Step(60);
  EXPECT_TRUE(rec->contacts.empty());
}

// A long session lands and removes bodies level after level; collider ids are never reused, so
// the contact-pair table must drop pairs that parted instead of growing with every pair seen.
TEST_F(ContactTest, ThePairTableStaysBoundedByTheLivePairs) {
  Ground();
  size_t largest = 0;
  for (int round = 0; round < 400; ++round) {
    std::vector<SceneObject*> batch;
    for (int i = 0; i < 8; ++i) batch.push_back(DynamicSphere("Ball", {i * 1.2f, 0.49f, 0})->sceneObject());
    Step(2);
    for (SceneObject* o : batch) DestroyImmediate(o);
    Step(2);
    largest = std::max(largest, engine::physics_detail::PhysicsWorld::Get().pairTableCapacity());
  }
  EXPECT_LE(largest, 1024u) << "3,200 pairs over the run, at most 8 at a time";
}

// Collider-pair ids of a collider's contact, the same either way round.
using PairIds = std::pair<uint32_t, uint32_t>;
PairIds PairOf(const Collider* a, const Collider* b) {
  uint32_t x = a->record()->id, y = b->record()->id;
  return {std::min(x, y), std::max(x, y)};
}

// Records every begin delivered in the current step, once per collider pair.
class BeginLog : public Behaviour {
  SMK_CLASS(BeginLog, Behaviour)
 public:
  static std::set<PairIds>& Begun() {
    static std::set<PairIds> begun;
    return begun;
  }
  void OnContactBegin(const Collision& c) override { Begun().insert(PairOf(c.contact.thisCollider, c.collider)); }
};
SMK_REGISTER(BeginLog, "Tests.Physics.BeginLog") {}

// The pairs whose colliders hold contact points after the step, from Bullet's manifolds
// (compound shapes name their child per point).
std::set<PairIds> TouchingPairs() {
  using namespace engine::physics_detail;
  std::set<PairIds> touching;
  btDispatcher* d = PhysicsWorld::Get().world()->getDispatcher();
  for (int i = 0; i < d->getNumManifolds(); ++i) {
    const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
    const auto* a0 = static_cast<const Actor*>(m->getBody0()->getUserPointer());
    const auto* a1 = static_cast<const Actor*>(m->getBody1()->getUserPointer());
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      bool compound0 = a0->kind == ActorKind::Body && a0->body->useCompound;
      bool compound1 = a1->kind == ActorKind::Body && a1->body->useCompound;
      const ColliderRecord* c0 = PhysicsWorld::ColliderOf(a0, compound0 ? pt.m_index0 : 0);
      const ColliderRecord* c1 = PhysicsWorld::ColliderOf(a1, compound1 ? pt.m_index1 : 0);
      if (c0 && c1 && c0 != c1) touching.insert(PairOf(c0->collider, c1->collider));
    }
  }
  return touching;
}

// A pair begins in the step after which its colliders hold contact points and did not after
// the step before, whatever happens to the manifolds in between: a pile settling, a compound
// body, a fast body Bullet gives predictive contacts, a resting body moved to another layer
// (taken out of Bullet's world and put back), a body destroyed under another and one dropped in
// its place.
TEST_F(ContactTest, APairBeginsInTheStepItStartsTouching) {
  std::vector<RigidBody*> bodies;
  for (int i = 0; i < 4; ++i) bodies.push_back(DynamicBox("Stack", {0.1f * i, 0.5f + 1.05f * i, 0}));
  SceneObject* twin = Make("Twin", {3, 2, 0});
  twin->AddComponent<RigidBody>();
  for (float x : {-0.4f, 0.4f}) {
    auto* s = Make("Lobe", {3 + x, 2, 0}, twin->transform())->AddComponent<SphereCollider>();
    s->radius = 0.3f;
  }
  RigidBody* fast = DynamicSphere("Fast", {-3, 6, 0}, 0.1f);
  fast->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
  fast->SetVelocity({0, -60, 0});
  RigidBody* resting = DynamicSphere("Resting", {-6, 0.5f, 0});
  ProjectSettings::Get().collision[0] |= 1u << 3;
  ProjectSettings::Get().collision[3] |= 1u;
  std::vector<SceneObject*> objects = {twin, fast->sceneObject(), resting->sceneObject()};
  for (RigidBody* b : bodies) objects.push_back(b->sceneObject());
  for (SceneObject* o : objects) o->AddComponent<BeginLog>();
  objects[0]->transform()->GetChild(0)->sceneObject()->AddComponent<BeginLog>();
  objects[0]->transform()->GetChild(1)->sceneObject()->AddComponent<BeginLog>();
  Collider* floor = StaticBox("Floor", {0, -0.5f, 0}, {100, 1, 100});
  floor->sceneObject()->AddComponent<BeginLog>();
  auto collider = [](RigidBody* b) { return b->sceneObject()->GetComponent<Collider>(); };
  auto lobe = [&](int i) { return twin->transform()->GetChild(i)->sceneObject()->GetComponent<Collider>(); };

  // The contacts the scene is built to make, each named by what makes it. How often a rocking
  // body leaves the floor and lands again is up to the solver's rounding and differs between
  // processors; these do not.
  std::vector<std::pair<std::string, PairIds>> made;
  std::set<PairIds> before;
  std::map<PairIds, int> begins;
  RigidBody* dropped = nullptr;
  for (int step = 1; step <= 150; ++step) {
    if (step == 60) resting->sceneObject()->SetLayer(3);
    if (step == 70) DestroyImmediate(bodies[1]->sceneObject());
    if (step == 90) {
      dropped = DynamicBox("Dropped", {0.1f, 3.5f, 0});
      dropped->sceneObject()->AddComponent<BeginLog>();
    }
    BeginLog::Begun().clear();
    Step();
    std::set<PairIds> now = TouchingPairs(), expected;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::inserter(expected, expected.end()));
    EXPECT_EQ(BeginLog::Begun(), expected) << "step " << step;
    for (const PairIds& p : expected) ++begins[p];
    before = now;
    if (step == 1) {
      made = {{"the pile's bottom box on the floor", PairOf(collider(bodies[0]), floor)},
              {"the pile's second box on the first", PairOf(collider(bodies[1]), collider(bodies[0]))},
              {"the pile's third box on the second", PairOf(collider(bodies[2]), collider(bodies[1]))},
              {"the pile's top box on the third", PairOf(collider(bodies[3]), collider(bodies[2]))},
              {"the compound's first lobe on the floor", PairOf(lobe(0), floor)},
              {"the compound's second lobe on the floor", PairOf(lobe(1), floor)},
              {"the fast sphere on the floor", PairOf(collider(fast), floor)},
              {"the resting sphere on the floor", PairOf(collider(resting), floor)},
              {"the third box on the first once the second is gone", PairOf(collider(bodies[2]), collider(bodies[0]))}};
    }
    if (step == 90) made.push_back({"the dropped box on the pile", PairOf(collider(dropped), collider(bodies[3]))});
  }
  for (const auto& [what, pair] : made) EXPECT_GE(begins[pair], 1) << what << " never began";
  EXPECT_TRUE(std::any_of(begins.begin(), begins.end(), [](const auto& b) { return b.second > 1; }))
      << "no contact was broken and made again";
}

}  // namespace
}  // namespace physics_test

