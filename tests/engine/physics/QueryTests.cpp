// Ray casts and overlap queries.
#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

namespace physics_test {

// Stands in for the renderer's mesh: colliders read any asset's registered "vertices" and
// "indices" (or "triangles").
class FakeMesh : public Asset {
  SMK_CLASS(FakeMesh, Asset)
 public:
  std::vector<Vec3> vertices;
  std::vector<int> indices;
};
SMK_REGISTER(FakeMesh, "Tests.Physics.FakeMesh") {
  SMK_FIELD(vertices);
  SMK_FIELD(indices);
}

namespace {

class QueryTest : public PhysicsTest {};

// A unit cube centred on the origin, faces outwards.
void MakeCube(FakeMesh& m) {
  // Corners 0 to 3 go round the z = -0.5 face and 4 to 7 repeat them at z = +0.5, so corner i + 4
  // lies straight behind corner i.
  m.vertices = {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, .5f, -.5f}, {-.5f, .5f, -.5f},
                {-.5f, -.5f, .5f},  {.5f, -.5f, .5f},  {.5f, .5f, .5f},  {-.5f, .5f, .5f}};
  // Two triangles per face, in the order -z, +z, -y, +y, -x, +x. The winding decides the outward
  // side: for 0, 2, 1 the cross product (1,1,0) x (1,0,0) gives (0,0,-1), away from the centre.
  // Swapping two indices would turn that triangle inwards, and mesh faces are hit from one side
  // only.
  m.indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
}

TEST_F(QueryTest, RaycastReportsTheNearestHit) {
  BoxCollider* near = StaticBox("Near", {0, 0, 5}, {2, 2, 2});
  StaticBox("Far", {0, 0, 10}, {2, 2, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, Physics::AllLayers, hit));
  EXPECT_EQ(hit.collider.get(), near);
  EXPECT_EQ(hit.transform.get(), near->transform());
  EXPECT_EQ(hit.rigidbody.get(), nullptr);
  // The box is 2 deep around z = 5, so its near face is at z = 4 and its normal points back at the
  // ray.
  EXPECT_NEAR(hit.distance, 4, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 100).size(), 2u);
}

TEST_F(QueryTest, MissLeavesTheHitRecordUntouched) {
  StaticBox("Box", {0, 0, 5}, {1, 1, 1});
  RaycastHit hit;
  // Recognisable values, so that any write to the record during a miss shows up below.
  hit.point = {7, 8, 9};
  hit.distance = 42;
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 1, 0}), 100, Physics::AllLayers, hit));
  // The ray does point at the box, but the near face is at z = 4.5, beyond the length of 4.
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 4, Physics::AllLayers, hit)) << "too short";
  EXPECT_EQ(hit.point, Vec3(7, 8, 9));
  EXPECT_EQ(hit.distance, 42);
  EXPECT_EQ(hit.collider.get(), nullptr);
}

// Three boxes stand in line at z = 3, 5 and 7, so the collider that is hit tells which nearer ones
// the mask and the trigger flag let through.
TEST_F(QueryTest, LayerMaskAndTriggersFilterRays) {
  ProjectSettings::Get().layers[8] = "AimLayer";
  BoxCollider* aim = StaticBox("Aim", {0, 0, 3}, {1, 1, 1});
  aim->sceneObject()->SetLayer(8);
  BoxCollider* zone = StaticBox("Zone", {0, 0, 5}, {1, 1, 1});
  zone->isTrigger = true;
  BoxCollider* wall = StaticBox("Wall", {0, 0, 7}, {1, 1, 1});
  Ray ray({0, 0, 0}, {0, 0, 1});
  struct Case {
    uint32_t mask;
    bool triggers;
    Collider* expected;
  } cases[] = {
      {Physics::AllLayers, false, aim},
      {~(1u << 8), false, wall},
      {~(1u << 8), true, zone},
      {1u << 8, false, aim},
      {Physics::IgnoreRaycastLayer, true, nullptr},
  };
  for (const Case& c : cases) {
    // A fresh record for each case: a miss writes nothing, so a reused one would still hold the
    // previous collider where null is expected.
    RaycastHit hit;
    bool any = Physics::Raycast(ray, 100, c.mask, hit, c.triggers);
    EXPECT_EQ(any, c.expected != nullptr) << c.mask;
    EXPECT_EQ(hit.collider.get(), c.expected) << c.mask;
  }
  // Moving an object to another layer applies to the next query.
  aim->sceneObject()->SetLayer(0);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, 100, ~(1u << 8), hit));
  EXPECT_EQ(hit.collider.get(), aim);
}

// No Step runs anywhere in this test, so each query has to pick up the preceding change by itself.
TEST_F(QueryTest, QueriesSeeTheCurrentState) {
  BoxCollider* box = StaticBox("Box", {0, 0, 5}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, Physics::AllLayers, hit)) << "made this frame";
  box->transform()->SetPosition({0, 3, 5});
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, Physics::AllLayers, hit)) << "moved away";
  ASSERT_TRUE(Physics::Raycast(Ray({0, 3, 0}, {0, 0, 1}), 100, Physics::AllLayers, hit));
  box->SetSize({1, 1, 4});  // now reaches z = 3
  ASSERT_TRUE(Physics::Raycast(Ray({0, 3, 0}, {0, 0, 1}), 100, Physics::AllLayers, hit));
  EXPECT_NEAR(hit.distance, 3, 1e-3f);
  // The depth becomes 4 * 0.5 = 2, which moves the near face from z = 3 to 5 - 1 = 4.
  box->transform()->SetLocalScale({1, 1, 0.5f});  // world scale halves it again
  ASSERT_TRUE(Physics::Raycast(Ray({0, 3, 0}, {0, 0, 1}), 100, Physics::AllLayers, hit));
  EXPECT_NEAR(hit.distance, 4, 1e-3f);
  box->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(Ray({0, 3, 0}, {0, 0, 1}), 100, Physics::AllLayers, hit)) << "disabled";
  // Enabled again first, so that the inactive object is the only reason for the next miss.
  box->SetEnabled(true);
  box->sceneObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(Ray({0, 3, 0}, {0, 0, 1}), 100, Physics::AllLayers, hit)) << "inactive";
}

TEST_F(QueryTest, RaysPickTheRightChildOfACompoundBody) {
  SceneObject* root = Make("Body", {0, 0, 0});
  auto* a = root->AddComponent<BoxCollider>();
  // The offset puts this box at x = -2 while its object stays at the origin; the child's sphere
  // sits at x = 2, so each downward ray can meet just one of them.
  a->center = {-2, 0, 0};
  SceneObject* child = Make("Arm", {2, 0, 0}, root->transform());
  auto* b = child->AddComponent<SphereCollider>();
  child->SetLayer(3);
  RigidBody* rb = root->AddComponent<RigidBody>();
  rb->SetKinematic(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({-2, 5, 0}, {0, -1, 0}), 10, Physics::AllLayers, hit));
  EXPECT_EQ(hit.collider.get(), a);
  ASSERT_TRUE(Physics::Raycast(Ray({2, 5, 0}, {0, -1, 0}), 10, Physics::AllLayers, hit));
  EXPECT_EQ(hit.collider.get(), b);
  // The collider is the child's, but the transform reported is that of the object carrying the
  // body.
  EXPECT_EQ(hit.transform.get(), root->transform());
  // The child's own layer filters it, not the body's.
  EXPECT_FALSE(Physics::Raycast(Ray({2, 5, 0}, {0, -1, 0}), 10, ~(1u << 3), hit));
}

TEST_F(QueryTest, OverlapSphereFindsEveryEnabledColliderOnce) {
  BoxCollider* ground = Ground();
  RigidBody* body = DynamicSphere("Ball", {0, 0.5f, 0});
  BoxCollider* zone = StaticBox("Zone", {1, 0.5f, 0}, {1, 1, 1});
  zone->isTrigger = true;
  BoxCollider* far = StaticBox("Far", {10, 0.5f, 0}, {1, 1, 1});
  SceneObject* root = Make("Compound", {-1, 0.5f, 0});
  auto* c1 = root->AddComponent<SphereCollider>();
  c1->radius = 0.2f;
  auto* c2 = root->AddComponent<BoxCollider>();
  c2->size = {0.3f, 0.3f, 0.3f};
  root->AddComponent<RigidBody>()->SetKinematic(true);
  // The sphere spans x from -1.5 to 1.5 and reaches down to y = -1. It therefore meets the
  // ground's surface at y = 0 and the zone, which starts at x = 0.5, but not the far box, which
  // starts at x = 9.5.
  auto found = Physics::OverlapSphere({0, 0.5f, 0}, 1.5f);
  // Demands exactly one entry, so a collider listed twice fails just as a missing one does.
  auto has = [&](Collider* c) { return std::count(found.begin(), found.end(), c) == 1; };
  EXPECT_TRUE(has(ground));
  EXPECT_TRUE(has(body->GetComponent<Collider>()));
  EXPECT_TRUE(has(zone));
  EXPECT_TRUE(has(c1));
  EXPECT_TRUE(has(c2));
  EXPECT_FALSE(has(far));
  // Ground, ball, zone and both colliders of the compound body: triggers are included by default,
  // and colliders are listed rather than bodies.
  EXPECT_EQ(found.size(), 5u);
  // Switched off colliders leave the query at once (a chain of blasts relies on it).
  zone->SetEnabled(false);
  c2->SetEnabled(false);
  // The result is a snapshot, so the query has to be repeated to see the two colliders gone.
  found = Physics::OverlapSphere({0, 0.5f, 0}, 1.5f);
  EXPECT_FALSE(has(zone));
  EXPECT_FALSE(has(c2));
  EXPECT_TRUE(has(c1));
  EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 1.5f, 1u << 5).size(), 0u);
}

TEST_F(QueryTest, MeshCollidersFromAVertexList) {
  SceneObject* o = Make("Ramp", {0, 0, 0});
  auto* m = o->AddComponent<MeshCollider>();
  m->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  // Wound so that the normals point up, towards both the ray and the ball: for 0, 2, 1 the cross
  // product (2,0,2) x (2,0,0) gives (0,4,0).
  m->triangles = {0, 2, 1, 0, 3, 2};
  RaycastHit hit;
  // Aimed off the diagonal x = z that the two triangles share, so the hit falls inside one of
  // them.
  ASSERT_TRUE(Physics::Raycast(Ray({0.2f, 3, 0.1f}, {0, -1, 0}), 10, Physics::AllLayers, hit));
  EXPECT_EQ(hit.collider.get(), m);
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);
  // A dynamic body lands on the triangles.
  RigidBody* ball = DynamicSphere("Ball", {0, 1, 0}, 0.25f);
  Step(60);
  // At rest the centre is one radius above the triangles.
  EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.05f);
}

TEST_F(QueryTest, MeshCollidersReadAMeshAsset) {
  FakeMesh cube;
  MakeCube(cube);
  // Static, exact triangles, scaled with the object.
  SceneObject* wall = Make("Wall", {0, 0, 5});
  // Doubling the unit cube gives it a half depth of 1, which puts the near face at z = 5 - 1 = 4.
  wall->transform()->SetLocalScale({2, 2, 2});
  auto* m = wall->AddComponent<MeshCollider>();
  m->SetSharedMesh(&cube);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, Physics::AllLayers, hit));
  EXPECT_EQ(hit.collider.get(), m);
  EXPECT_NEAR(hit.distance, 4, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  // Faces are one-sided: a ray from inside passes out.
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 5}, {0, 0, 1}), 100, Physics::AllLayers, hit));

  // On a body a mesh is a convex hull (non-convex ones too, with a warning).
  Ground();
  // Placed at x = 3, clear of the wall, which ends at x = 1, so the crate falls straight to the
  // ground.
  SceneObject* crate = Make("Crate", {3, 2, 0});
  auto* mc = crate->AddComponent<MeshCollider>();
  mc->SetSharedMesh(&cube);
  crate->AddComponent<RigidBody>();
  // The capture starts after the components are added, so the single warning expected below has to
  // come from the steps, and must not repeat in each of them.
  LogCapture log;
  Step(100);
  EXPECT_EQ(log.Count(LogLevel::Warning, "not convex"), 1);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
}

TEST_F(QueryTest, GravityCanChange) {
  EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
  RigidBody* ball = DynamicSphere("Ball", {0, 0, 0});
  // One step under the default gravity first, so the change reaches a body that is already being
  // simulated.
  Step();
  Physics::SetGravity({0, 0, 5});
  Step(10);
  // Ten steps of 0.02 s at 5 m/s² add about 1 m/s, twice the bound.
  EXPECT_GT(ball->velocity().z, 0.5f);
  // Gravity has to return to its default with the world, or the value set here would carry over
  // into later tests.
  World::Get().Reset();
  EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
}

}  // namespace
}  // namespace physics_test
