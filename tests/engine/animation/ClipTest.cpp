// Clips on their own: curve values at known times, wrap modes, and which events a stretch of
// playback passes (loop boundaries, big steps, reverse play, ping-pong).
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// The expected value is the x component only; y and z stay 0 in this table.
struct CurveCase {
  const char* what;
  CurveInterpolation interp;
  float t;
  float expected;
};

// googletest finds this overload through the argument's type and prints the label instead of raw
// bytes when a case fails.
void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.what; }

class CurveSampling : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveSampling, ValueAtTime) {
  const CurveCase& c = GetParam();
  // keys 0 -> 0, 1 -> 10, 2 -> 10, 3 -> 0
  ClipCurve curve("Hips", CurveProperty::LocalPosition, c.interp);
  // The keys go in as 2, 0, 3, 1 on purpose: the expected values hold only if the curve orders
  // them by time itself.
  curve.AddKey(2.0f, Vec3{10, 0, 0}).AddKey(0.0f, Vec3{0, 0, 0}).AddKey(3.0f, Vec3{0, 0, 0}).AddKey(1.0f, Vec3{10, 0, 0});
  EXPECT_NEAR(curve.Evaluate(c.t).x, c.expected, 1e-4f) << c.what;
}

// The smooth midpoint is a Hermite value: half of 0 plus half of 10 gives 5, and the end slope of
// 5 takes off an eighth of itself, so 4.375 is expected where linear would give 5.
INSTANTIATE_TEST_SUITE_P(
    Table, CurveSampling,
    ::testing::Values(CurveCase{"linear before first key", CurveInterpolation::Linear, -1.0f, 0.0f},
                      CurveCase{"linear on a key", CurveInterpolation::Linear, 1.0f, 10.0f},
                      CurveCase{"linear midway", CurveInterpolation::Linear, 0.25f, 2.5f},
                      CurveCase{"linear flat stretch", CurveInterpolation::Linear, 1.5f, 10.0f},
                      CurveCase{"linear descending", CurveInterpolation::Linear, 2.5f, 5.0f},
                      CurveCase{"linear after last key", CurveInterpolation::Linear, 9.0f, 0.0f},
                      CurveCase{"step holds the earlier key", CurveInterpolation::Step, 0.99f, 0.0f},
                      CurveCase{"step jumps on the key", CurveInterpolation::Step, 1.0f, 10.0f},
                      CurveCase{"step after a drop", CurveInterpolation::Step, 2.999f, 10.0f},
                      // flat ends: first segment eases in: h(0.5) with m0 = 0, m1 = (10-0)/2 * 1
                      CurveCase{"smooth midway eases", CurveInterpolation::Smooth, 0.5f, 5.0f - 0.125f * 5.0f},
                      CurveCase{"smooth passes through keys", CurveInterpolation::Smooth, 2.0f, 10.0f}),
    [](const ::testing::TestParamInfo<CurveCase>& i) { return "case" + std::to_string(i.index); });

TEST(AnimationCurveTest, RotationsTakeTheShortWayAndEulerStaysInDegrees) {
  // -q for the second key is the same rotation: the curve must not swing the long way round.
  Quat a = Quat::Euler(0, 10, 0), b = Quat::Euler(0, 50, 0);
  ClipCurve rot("Head", CurveProperty::LocalRotation, CurveInterpolation::Linear);
  // Blending a with the negated b component by component would give a yaw of 210 at the midpoint,
  // 180 degrees away from the expected 30. The curve has to flip the sign of one key first.
  rot.AddKey(0.0f, a).AddKey(1.0f, Quat{-b.x, -b.y, -b.z, -b.w});
  Vec4 v = rot.Evaluate(0.5f);
  EXPECT_NEAR(Quat::Angle(Quat{v.x, v.y, v.z, v.w}, Quat::Euler(0, 30, 0)), 0.0f, 0.05f);

  // With two keys and flat ends the eased midpoint equals the plain mean, so smooth must also land
  // on yaw 30, here within half a degree.
  ClipCurve smooth("Head", CurveProperty::LocalRotation, CurveInterpolation::Smooth);
  smooth.AddKey(0.0f, a).AddKey(1.0f, Quat{-b.x, -b.y, -b.z, -b.w});
  v = smooth.Evaluate(0.5f);
  EXPECT_NEAR(Quat::Angle(Quat{v.x, v.y, v.z, v.w}, Quat::Euler(0, 30, 0)), 0.0f, 0.5f);

  ClipCurve euler("Head", CurveProperty::LocalEulerAngles);
  // The short way from 0 to 270 would go through -45 at the midpoint; 135 shows that Euler keys
  // are not wrapped.
  euler.AddKey(0.0f, Vec3{0, 0, 0}).AddKey(1.0f, Vec3{0, 270, 0});
  EXPECT_NEAR(euler.Evaluate(0.5f).y, 135.0f, 1e-3f) << "Euler curves interpolate the angles as written";

  // Linear is asked for, yet the flag must behave like a step: at 0.99 a real linear curve would
  // give 0.01 instead of 1.
  ClipCurve active("Head", CurveProperty::Active, CurveInterpolation::Linear);
  active.AddKey(0.0f, true).AddKey(1.0f, false);
  EXPECT_EQ(active.Evaluate(0.99f).x, 1.0f) << "a flag never takes in-between values";
  EXPECT_EQ(active.Evaluate(1.0f).x, 0.0f);
}

struct WrapCase {
  ClipWrapMode mode;
  double t;
  float expected;
};

TEST(AnimationClipTest, LocalTimeFollowsTheWrapMode) {
  AnimationClip clip;
  clip.SetLength(2.0f);
  // With a length of 2, Once clamps to the range 0 to 2. Loop folds into one length, so -0.5
  // becomes 1.5 and exactly 4.0 becomes 0, not 2. PingPong repeats every 4 seconds and mirrors the
  // second half, so 3 gives 4 - 3 = 1 and 4.5 gives 0.5.
  const WrapCase cases[] = {
      {ClipWrapMode::Once, -1, 0},     {ClipWrapMode::Once, 1.5, 1.5},   {ClipWrapMode::Once, 7, 2},
      {ClipWrapMode::Loop, 2.5, 0.5},  {ClipWrapMode::Loop, 4.0, 0},     {ClipWrapMode::Loop, -0.5, 1.5},
      {ClipWrapMode::PingPong, 1, 1},  {ClipWrapMode::PingPong, 3, 1},   {ClipWrapMode::PingPong, 3.5, 0.5},
      {ClipWrapMode::PingPong, 4.5, 0.5},
  };
  for (auto& c : cases)
    EXPECT_NEAR(clip.LocalTime(c.t, c.mode), c.expected, 1e-5f) << EnumName(c.mode) << " at " << c.t;

  // length() keeps reporting the true zero, and only duration() falls back to the minimum.
  AnimationClip single;  // one pose, no length: a cycle still takes a second
  single.AddCurve("Hips", CurveProperty::LocalScale).AddKey(0.0f, Vec3{2, 2, 2});
  EXPECT_EQ(single.length(), 0.0f);
  EXPECT_EQ(single.duration(), AnimationClip::kMinDuration);
}

// Events "a" at 0, "b" at 0.5, "end" at 1 on a one-second clip.
struct EventCase {
  const char* what;
  ClipWrapMode mode;
  double from, to;
  // Decides whether an event exactly at the old time counts. Steps normally leave it out, because
  // the step before already fired that event; entering a state sets it, so that an event at the
  // entry time is not lost.
  bool includeFrom;
  std::vector<std::string> expected;
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.what; }

class EventCollection : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventCollection, PassedEventsInPlaybackOrder) {
  const EventCase& c = GetParam();
  AnimationClip clip;
  clip.SetLength(1.0f);
  // Added out of time order, so the expected lists also check that the clip sorts its events.
  for (auto [t, n] : {std::pair{0.5f, "b"}, std::pair{0.0f, "a"}, std::pair{1.0f, "end"}}) {
    AnimationEvent e;
    e.time = t;
    e.functionName = n;
    clip.AddEvent(e);
  }
  std::vector<const AnimationEvent*> out;
  clip.CollectEvents(c.from, c.to, c.includeFrom, c.mode, out);
  std::vector<std::string> names;
  for (auto* e : out) names.push_back(e->functionName);
  EXPECT_EQ(names, c.expected) << c.what;
}

using V = std::vector<std::string>;
// From 0.6 to 3.1 the step passes end and a at 1, b at 1.5, end and a at 2, b at 2.5, then end and
// a at 3, which makes eight names. In reverse from 1.2 to 0.4 the seam at 1 is met from the other
// side, so a comes before end. In ping-pong the clip turns at 1 and meets b again at 1.5, while
// end fires just once at the turn.
INSTANTIATE_TEST_SUITE_P(
    Table, EventCollection,
    ::testing::Values(
        EventCase{"entry at 0 fires the start event only", ClipWrapMode::Loop, 0, 0, true, V{"a"}},
        EventCase{"entry at 0 of a clip that does not loop", ClipWrapMode::Once, 0, 0, true, V{"a"}},
        EventCase{"a plain step", ClipWrapMode::Loop, 0.1, 0.6, false, V{"b"}},
        EventCase{"landing exactly on an event fires it", ClipWrapMode::Loop, 0.1, 0.5, false, V{"b"}},
        EventCase{"and the next step does not again", ClipWrapMode::Loop, 0.5, 0.7, false, V{}},
        EventCase{"wrapping: old time to the end, then start to new time", ClipWrapMode::Loop, 0.9, 1.2, false,
                  V{"end", "a"}},
        EventCase{"a step of two and a half loops", ClipWrapMode::Loop, 0.6, 3.1, false,
                  V{"end", "a", "b", "end", "a", "b", "end", "a"}},
        EventCase{"no loop: the end fires once", ClipWrapMode::Once, 0.9, 1.4, false, V{"end"}},
        EventCase{"no loop: nothing past the end", ClipWrapMode::Once, 1.4, 3.0, false, V{}},
        EventCase{"no loop: one big step passes everything once", ClipWrapMode::Once, 0.0, 9.0, false, V{"b", "end"}},
        EventCase{"reverse play", ClipWrapMode::Loop, 1.2, 0.4, false, V{"a", "end", "b"}},
        EventCase{"ping-pong passes b twice and turns at the end", ClipWrapMode::PingPong, 0.2, 1.8, false,
                  V{"b", "end", "b"}},
        EventCase{"ping-pong back to the start", ClipWrapMode::PingPong, 1.8, 2.1, false, V{"a"}}),
    [](const ::testing::TestParamInfo<EventCase>& i) { return "case" + std::to_string(i.index); });

TEST(AnimationClipTest, HugeStepsOnShortLoopsFireABoundedNumberOfTimes) {
  AnimationClip clip;
  clip.SetLength(0.01f);
  clip.wrapMode = ClipWrapMode::Loop;
  AnimationEvent e;
  e.time = 0.005f;
  e.functionName = "tick";
  clip.AddEvent(e);
  std::vector<const AnimationEvent*> out;
  clip.CollectEvents(0.0, 100.0, false, ClipWrapMode::Loop, out);  // ten thousand loops
  // One event per loop makes the number of events a count of the loops walked. The lower bound
  // shows that the cap is really reached, and the two extra leave room for partly covered loops at
  // the ends of the step.
  EXPECT_GE(out.size(), static_cast<size_t>(AnimationClip::kMaxCyclesPerStep));
  EXPECT_LE(out.size(), static_cast<size_t>(AnimationClip::kMaxCyclesPerStep + 2));
}

}  // namespace
