// Splines read by length, followers moving along them, and tubes shown over a clip range.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/RendererComponent.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/TubeMesh.h"

using namespace engine;

namespace {

class SplineTest : public ::testing::Test {
 protected:
  void SetUp() override { World::Get().Reset(); }
  void TearDown() override { World::Get().Reset(); }

  // An L-shaped path of straight segments, 3 + 4 units long, on an object moved by (1, 0, 0).
  static Spline* MakeL(SceneObject* o, bool smooth = false) {
    // The offset makes local and world positions differ, so a result that was not transformed
    // fails the checks.
    o->transform()->SetPosition({1, 0, 0});
    auto* s = o->AddComponent<Spline>();
    s->points = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};
    s->smooth = smooth;
    return s;
  }
};

TEST_F(SplineTest, PercentRunsByLengthInWorldSpace) {
  SceneObject* o = SceneObject::Create("Path");
  Spline* s = MakeL(o);
  EXPECT_NEAR(s->Length(), 7, 1e-4f);
  // The corner lies 3 of 7 units along, so 3/7 gives local (3, 0, 0), which is (4, 0, 0) in the
  // world. At 5/7 the point is 2 units up the second leg. Percents below 0 and above 1 are held at
  // the ends.
  struct Case {
    double percent;
    Vec3 at;
  } cases[] = {{0, {1, 0, 0}}, {3.0 / 7, {4, 0, 0}}, {5.0 / 7, {4, 2, 0}}, {1, {4, 4, 0}}, {-1, {1, 0, 0}}, {2, {4, 4, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    Vec3 p = s->EvaluatePosition(c.percent);
    EXPECT_NEAR(Vec3::Distance(p, c.at), 0, 1e-4f);
  }
  // 0.2 is 1.4 units along, on the leg running in x; 0.9 is 6.3 units along, on the leg running in
  // y.
  EXPECT_NEAR(s->EvaluateDirection(0.2).x, 1, 1e-4f);
  EXPECT_NEAR(s->EvaluateDirection(0.9).y, 1, 1e-4f);
  // a smooth curve passes through its points
  s->smooth = true;
  EXPECT_NEAR(Vec3::Distance(s->EvaluatePosition(1), {4, 4, 0}), 0, 1e-4f);
  // A curve through all three points cannot be shorter than the 7 units of straight legs; the
  // limit leaves some margin below that.
  EXPECT_GT(s->Length(), 6.5f);
  // too few points: the object's own position
  s->points = {{5, 5, 5}};
  // The single point would be at (6, 5, 5) in the world; it is ignored.
  EXPECT_EQ(s->EvaluatePosition(0.5), (Vec3{1, 0, 0}));
}

TEST_F(SplineTest, AFollowerMovesAtItsSpeedWhileFollowingAndStopsAtTheEnd) {
  SceneObject* o = SceneObject::Create("Path");
  Spline* s = MakeL(o);
  SceneObject* ball = SceneObject::Create("Ball");
  auto* f = ball->AddComponent<SplineFollower>();
  f->spline = s;
  f->followSpeed = 3.5f;  // half the path a second
  const float dt = 0.02f;
  // 50 frames of 0.02 s make one second, so 3.5 of the 7 units.
  for (int i = 0; i < 50; ++i) World::Get().Frame(dt);
  EXPECT_NEAR(f->GetPercent(), 0.5, 1e-3);
  EXPECT_NEAR(Vec3::Distance(ball->transform()->position(), s->EvaluatePosition(0.5)), 0, 1e-3f);
  f->SetFollow(false);
  for (int i = 0; i < 10; ++i) World::Get().Frame(dt);
  EXPECT_NEAR(f->GetPercent(), 0.5, 1e-3) << "stopped";
  f->SetPercent(0.9);
  EXPECT_NEAR(Vec3::Distance(ball->transform()->position(), s->EvaluatePosition(0.9)), 0, 1e-4f) << "placed at once";
  f->SetFollow(true);
  // Two seconds would cover 7 units where only 0.7 are left, so the follower must stop at exactly
  // 1.
  for (int i = 0; i < 100; ++i) World::Get().Frame(dt);
  EXPECT_EQ(f->GetPercent(), 1.0);
}

TEST_F(SplineTest, ATubeShowsOnlyItsClipRangeAndFollowsItsSpline) {
  SceneObject* o = SceneObject::Create("Path");
  Spline* s = MakeL(o);
  SceneObject* tubeObj = SceneObject::Create("Tube");
  // Only the renderer is added here; the mesh filter is left for the tube to supply.
  tubeObj->AddComponent<MeshRenderer>();
  auto* tube = tubeObj->AddComponent<TubeMesh>();
  tube->spline = s;
  tube->radius = 0.1f;
  // 2/7 of the path is 2 units, from x = 1 to x = 3. The mesh is checked without running a frame,
  // so it has to be built within this call.
  tube->SetClipRange(0, 2.0 / 7);
  ASSERT_NE(tube->mesh(), nullptr);
  EXPECT_EQ(tubeObj->GetComponent<MeshFilter>()->mesh(), tube->mesh()) << "the filter is added and given the mesh";
  auto extent = [&] {
    // The bounds start inside out so that the first vertex replaces both; with no vertices they
    // stay that way.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (Vec3 v : tube->mesh()->vertices) {
      lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
      hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    return std::make_pair(lo, hi);
  };
  auto [lo, hi] = extent();
  EXPECT_NEAR(lo.x, 1, 1e-3f);
  EXPECT_NEAR(hi.x, 3, 1e-3f);
  // The leg runs along y = 0, so its highest vertex is one radius up. Any part of the second leg
  // would reach higher.
  EXPECT_NEAR(hi.y, 0.1f, 1e-3f) << "the first leg only";
  EXPECT_TRUE(tube->mesh()->Validate().empty()) << tube->mesh()->Validate();

  tube->SetClipRange(0.5, 0.5);
  EXPECT_TRUE(tube->mesh()->vertices.empty()) << "an empty range shows nothing";

  tube->SetClipRange(0, 1);
  // Only the spline's object moves; the tube is not told and has to notice by itself.
  o->transform()->SetPosition({1, 10, 0});
  World::Get().Frame(0.02f);  // rebuilt after the frame's updates
  std::tie(lo, hi) = extent();
  // The path now ends at y = 10 + 4. The last ring lies across the upright leg, so the radius adds
  // no height there, while below the first leg it gives 10 - 0.1.
  EXPECT_NEAR(hi.y, 14, 1e-3f) << "the tube went with its spline";
  EXPECT_NEAR(lo.y, 9.9f, 1e-3f);
}

}  // namespace
