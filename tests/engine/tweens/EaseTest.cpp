// Eases at known points and the Hermite curves used as custom eases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tweens/AnimationCurve.h"
#include "engine/tweens/Ease.h"

using namespace engine;

// Rows pair an ease and a progress with the value it must give, within 1e-5. OutQuad at 0.5 is 1 -
// 0.5 * 0.5 = 0.75, and InOutCubic at 0.75 is 1 - (2 * 0.25)^3 / 2 = 0.9375.
TEST(EaseTest, KnownPoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::Unset, 0.5f, 0.75f},  // the default ease, OutQuad
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InSine, 0.5f, 1 - std::cos(kPi / 4)},
      {Ease::OutSine, 0.5f, std::sin(kPi / 4)},
      {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutCirc, 0.25f, 0.0669873f},
      {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots by about 9% half way
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutElastic, 0.0f, 0.0f},
      {Ease::Flash, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.ease) + " at " + std::to_string(c.t));
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Walks the members registered for the enum, so an ease added there is checked without touching
  // this test. The ends hold for the Back eases too, which leave the 0 to 1 range only on the way.
  for (const auto& m : EnumInfoOf<Ease>().members) {
    SCOPED_TRACE(m.first);
    Ease e = static_cast<Ease>(m.second);
    EXPECT_NEAR(EvaluateEase(e, 0), 0, 1e-5f);
    EXPECT_NEAR(EvaluateEase(e, 1), 1, 1e-5f);
    EXPECT_NEAR(EvaluateEase(e, 2), 1, 1e-5f);  // clamped progress
  }
  // A member inserted ahead of these would shift their numbers, and saved data would load as a
  // different ease.
  EXPECT_EQ(static_cast<int>(Ease::OutBack), 27);  // serialised numbers are fixed
  EXPECT_EQ(static_cast<int>(Ease::InOutCirc), 22);
}

TEST(AnimationCurveTest, HermiteSegmentsWithClampedEnds) {
  AnimationCurve c;
  c.AddKey(Keyframe(1, 2, 0, 0));
  c.AddKey(Keyframe(0, 0, 0, 0));  // inserted in time order
  ASSERT_EQ(c.keys.size(), 2u);
  EXPECT_EQ(c.keys[0].time, 0);
  struct Case {
    float t, expected;
  } flat[] = {{-1, 0}, {0, 0}, {0.5f, 1}, {0.25f, 2 * 0.15625f}, {1, 2}, {3, 2}};
  // Flat tangents make the segment 2 * (3u^2 - 2u^3): at 0.25 that is 2 * (0.1875 - 0.03125) =
  // 0.3125. Outside the keys the nearest key's value holds, so -1 gives 0 and 3 gives 2.
  for (auto k : flat) EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-5f) << "t=" << k.t;

  AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
  // The line rises 4 over 2 units of time, a slope of 2.
  EXPECT_NEAR(line.Evaluate(0.5f), 1, 1e-5f);
  EXPECT_NEAR(line.Evaluate(1.5f), 3, 1e-5f);

  // An infinite tangent makes the segment a step.
  AnimationCurve step({Keyframe(0, 1, 0, std::numeric_limits<float>::infinity()), Keyframe(1, 5, 0, 0)});
  // Compared exactly, because the first key's value is held right up to the second key, not
  // blended.
  EXPECT_EQ(step.Evaluate(0.99f), 1);
  EXPECT_EQ(step.Evaluate(1), 5);

  // Keys out of order evaluate as if sorted; an empty curve is 0.
  AnimationCurve unsorted({Keyframe(1, 2), Keyframe(0, 0)});
  // Halfway, equal tangents cancel out, leaving the mean of 0 and 2.
  EXPECT_NEAR(unsorted.Evaluate(0.5f), 1, 1e-5f);
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);
}

TEST(AnimationCurveTest, IsARegisteredRecord) {
  const ClassInfo& cls = AnimationCurve::StaticClass();
  ASSERT_NE(cls.FindField("keys"), nullptr);
  const ClassInfo& key = Keyframe::StaticClass();
  for (const char* f : {"time", "value", "inTangent", "outTangent"}) EXPECT_NE(key.FindField(f), nullptr) << f;
}
