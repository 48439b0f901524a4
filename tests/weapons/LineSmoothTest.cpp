// The web line's Bezier curve and its bend, and the rope chain's loosening.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "weapons/LineSmooth.h"
#include "weapons/RopeProfile.h"

using Torvik::Smackaroo::Scripts::Components::LineSmooth;
using Torvik::Smackaroo::Scripts::Components::RopeProfile;

namespace {

// Sets up a line from a handle at the origin to a tip at (4, 0, 8) with five points. Tests push
// the bend through AdjustTheCurve and then advance it with UpdateLine, choosing the time step
// themselves.
class LineSmoothTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Get().Reset();
    engine::SceneObject* handle = engine::SceneObject::Create("Handle");
    handle->transform()->SetPosition({0, 0, 0});
    engine::SceneObject* o = engine::SceneObject::Create("Web");
    line = o->AddComponent<LineSmooth>();
    line->whipHandle = handle->transform();
    line->lineRenderer = o->AddComponent<engine::LineRenderer>();
    line->numSegments = 5;
    line->dividingOffset = 2;
    line->curveLerp = 10;
    line->curveAmountX = 0.5f;
    line->curveAmountY = 1;
    line->curveAmountVertical = {0.2f, 0.6f};
    line->whipTip = {4, 0, 8};
    engine::World::Get().Frame(1.0f / 60);  // first frame: the points are allocated
  }
  void TearDown() override { engine::World::Get().Reset(); }
  engine::Ref<LineSmooth> line;
};

TEST_F(LineSmoothTest, PointsRunAlongTheQuadraticCurveFromHandleToTip) {
  // With a time step of 0 the bend does not ease any further, so the amounts read below are the
  // ones this line was drawn with.
  line->UpdateLine(0);
  ASSERT_EQ(line->lineRenderer->positionCount(), 5);
  const engine::Vec3 p0{0, 0, 0}, p2{4, 0, 8};
  // The control point is the midpoint (2, 0, 4) shifted by the current bend. Halfway, at t = 0.5,
  // the weights are 0.25, 0.5 and 0.25, so the line passes through (2, 0, 4) plus half the bend.
  const engine::Vec3 p1 = (p0 + p2) / 2 + engine::Vec3{line->curCurveAmountX, line->curCurveAmountY, 0};
  for (int i = 0; i < 5; ++i) {
    // Five points span four intervals, so t takes the values 0, 0.25, 0.5, 0.75 and 1 and both
    // ends are drawn exactly.
    const float t = i / 4.0f;
    const engine::Vec3 want = p0 * ((1 - t) * (1 - t)) + p1 * (2 * (1 - t) * t) + p2 * (t * t);
    EXPECT_NEAR((line->lineRenderer->GetPosition(i) - want).Length(), 0, 1e-4f) << i;
  }
  EXPECT_NEAR((line->lineRenderer->GetPosition(0) - p0).Length(), 0, 1e-5f);
  EXPECT_NEAR((line->lineRenderer->GetPosition(4) - p2).Length(), 0, 1e-5f);
}

TEST_F(LineSmoothTest, TheBendFollowsTheFingerWithinItsBoundsAndAStillFingerRelaxesIt) {
  struct Case {
    float lowerVertical;
    float expectYAtRest;
  };
  // Moving hard right and up: the bend reaches its bounds.
  line->AdjustTheCurve(30, 30);
  // Two seconds of steps let the bend settle on its bound, which the check needs because
  // EXPECT_FLOAT_EQ accepts a difference of only a few units in the last place.
  for (int i = 0; i < 120; ++i) line->UpdateLine(1.0f / 60);
  EXPECT_FLOAT_EQ(line->curCurveAmountX, 0.5f);
  // The upper bound is the second value of curveAmountVertical, 0.6, and not curveAmountY, which
  // is 1. Sideways the bound is curveAmountX in both directions.
  EXPECT_FLOAT_EQ(line->curCurveAmountY, 0.6f);
  line->AdjustTheCurve(-30, -30);
  for (int i = 0; i < 120; ++i) line->UpdateLine(1.0f / 60);
  EXPECT_FLOAT_EQ(line->curCurveAmountX, -0.5f);
  EXPECT_FLOAT_EQ(line->curCurveAmountY, 0.2f);  // never below the lower bound

  // Still finger: sideways to 0, vertically to the larger of 0 and the lower bound.
  for (Case c : {Case{0.2f, 0.2f}, Case{-0.3f, 0.0f}, Case{0.0f, 0.0f}}) {
    // With a lower bound of 0.2 the bend cannot relax to 0 and rests at 0.2. With -0.3 it stops at
    // 0 and does not sink to the bound.
    line->curveAmountVertical = {c.lowerVertical, 0.6f};
    line->curCurveAmountX = 0.4f;
    line->curCurveAmountY = 0.5f;
    line->AdjustTheCurve(0, 0);
    for (int i = 0; i < 600; ++i) line->UpdateLine(1.0f / 60);
    EXPECT_NEAR(line->curCurveAmountX, 0, 1e-4f) << c.lowerVertical;
    EXPECT_NEAR(line->curCurveAmountY, c.expectYAtRest, 1e-4f) << c.lowerVertical;
  }
}

TEST_F(LineSmoothTest, WithoutAHandleTheLineStaysAsItIs) {
  line->UpdateLine(0);
  const engine::Vec3 before = line->lineRenderer->GetPosition(2);
  // Without a handle the far-off tip, the finger movement and a full second of time must all be
  // ignored: neither the drawn point nor the bend changes.
  line->whipHandle = nullptr;
  line->whipTip = {100, 100, 100};
  line->AdjustTheCurve(5, 5);
  line->UpdateLine(1);
  EXPECT_EQ(line->lineRenderer->GetPosition(2), before);
  EXPECT_EQ(line->curCurveAmountX, 0);
}

// The fixed end is two links long. Index 0 keeps the last two of five kinematic and frees the
// first three, index 1 keeps the first two and frees the rest, and the other indices tried, 2 and
// -1, free nothing.
TEST(RopeProfileTest, EnableRopeFreesAllButTheFixedEnd) {
  struct Case {
    int index;
    std::vector<bool> kinematicAfter;
  };
  for (const Case& c : {Case{0, {false, false, false, true, true}}, Case{1, {true, true, false, false, false}},
                        Case{2, {true, true, true, true, true}}, Case{-1, {true, true, true, true, true}}}) {
    engine::World::Get().Reset();
    RopeProfile* rope = engine::SceneObject::Create("Rope")->AddComponent<RopeProfile>();
    for (int i = 0; i < 5; ++i) {
      auto* body = engine::SceneObject::Create("Link", rope->transform())->AddComponent<engine::RigidBody>();
      // Links start kinematic, so one that is no longer kinematic afterwards was freed by
      // EnableRope.
      body->SetKinematic(true);
      rope->rigidbodies.emplace_back(body);
    }
    rope->EnableRope(c.index);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rope->rigidbodies[i]->isKinematic, c.kinematicAfter[i]) << c.index << " " << i;
  }
  // A chain too short for its fixed end frees nothing.
  engine::World::Get().Reset();
  RopeProfile* rope = engine::SceneObject::Create("Rope")->AddComponent<RopeProfile>();
  auto* only = engine::SceneObject::Create("Link")->AddComponent<engine::RigidBody>();
  only->SetKinematic(true);
  rope->rigidbodies.emplace_back(only);
  // One link is fewer than the two that stay fixed. The count of links to free would be 1 - 2,
  // which must not wrap round to a huge number or reach past the list.
  rope->EnableRope(0);
  rope->EnableRope(1);
  EXPECT_TRUE(only->isKinematic);
  engine::World::Get().Reset();
}

}  // namespace
