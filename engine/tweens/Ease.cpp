/*
 * Maps linear progress to eased progress with one closed formula per Ease value. EvaluateEase
 * clamps t and picks the formula; the bounce, elastic and flash families go through the helpers
 * above it. Nothing is stored between calls, so a result depends on the arguments alone.
 */
#include "engine/tweens/Ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kHalfPi = kPi / 2;

// Four parabolas of equal curvature, split at t = 1/d, 2/d and 2.5/d. Each join reaches 1: n / (d
// * d) is 1 at the first, and the second arc, lowest at 0.75, rises by 7.5625 * (0.5 / 2.75)^2 =
// 0.25 at its edges.
float OutBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Elastic: an oscillation of amplitude a and period p that settles on 1 (or starts from 0).
float ElasticS(float a, float p) { return p / (2 * kPi) * std::asin(1 / a); }

float OutElastic(float t, float a, float p) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // The phase shift s makes the sine equal -1 / a at t = 0, so the sum starts at exactly 0. For a
  // = 1 it is a quarter period. At t = 1 the decay still leaves about 0.001, which is why the ends
  // return early.
  float s = ElasticS(a, p);
  return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
}

float InElastic(float t, float a, float p) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float s = ElasticS(a, p);
  t -= 1;
  return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
}

float InOutElastic(float t, float a, float p) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float s = ElasticS(a, p);
  // Stretches progress to -1..1 so that a growing half and a decaying half meet at 0, where both
  // give 0.5.
  t = t * 2 - 1;
  if (t < 0) return -0.5f * (a * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
  return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) * 0.5f + 1;
}

// Flash: `n` flashes between start and end, ending at the end. The wave is 0 at t = 0 and
// 1 at t = 1 with 2n - 1 half swings; In grows the flashes, Out settles them.
float FlashWave(float t, float n) { return 0.5f * (1 - std::cos(kPi * (2 * n - 1) * t)); }

}  // namespace

float EvaluateEase(Ease ease, float t, float overshoot, float period) {
  t = Clamp01(t);
  const float s = overshoot;
  switch (ease) {
    case Ease::Unset:
    case Ease::Custom:
    case Ease::OutQuad: return t * (2 - t);
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad: return t * t;
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    // The halves meet at t = 0.5: the left formula tends to 4 * 0.125 = 0.5, and on the right u =
    // -1 gives -0.5 + 1 = 0.5.
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 2 * t - 2;
      return 0.5f * u * u * u + 1;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      float u = t - 1;
      return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8 * t * t * t * t;
      float u = t - 1;
      return 1 - 8 * u * u * u * u;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      float u = t - 1;
      return 1 + u * u * u * u * u;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16 * t * t * t * t * t;
      float u = 2 * t - 2;
      return 0.5f * u * u * u * u * u + 1;
    }
    // The power is still 2^-10, about 0.001, at t = 0, so the start is returned as an exact 0.
    // OutExpo has the same remainder at its end.
    case Ease::InExpo: return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      if (t < 0.5f) return 0.5f * std::pow(2.0f, 20 * t - 10);
      return 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
    case Ease::InCirc: return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
    case Ease::OutCirc: {
      float u = t - 1;
      return std::sqrt(std::max(0.0f, 1 - u * u));
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) return 0.5f * (1 - std::sqrt(std::max(0.0f, 1 - 4 * t * t)));
      float u = 2 * t - 2;
      return 0.5f * (std::sqrt(std::max(0.0f, 1 - u * u)) + 1);
    }
    // An amplitude of at least 1 keeps 1 / a inside the domain of asin.
    case Ease::InElastic: return InElastic(t, std::max(1.0f, s), period > 0 ? period : 0.3f);
    case Ease::OutElastic: return OutElastic(t, std::max(1.0f, s), period > 0 ? period : 0.3f);
    case Ease::InOutElastic: return InOutElastic(t, std::max(1.0f, s), period > 0 ? period : 0.45f);
    // With s = 1.70158 this dips to about -0.1 near t = 0.42 before rising to 1.
    case Ease::InBack: return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
      // Each half is scaled by 0.5, which would halve the overshoot too. The larger s2 makes up
      // for it: the default s still dips to about -0.1.
      float s2 = s * 1.525f;
      float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((s2 + 1) * u - s2));
      u -= 2;
      return 0.5f * (u * u * ((s2 + 1) * u + s2) + 2);
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f * OutBounce(2 * t - 1) + 0.5f;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash: {
      // With n = 2 the wave makes three half swings: 1 at t = 1/3, back to 0 at 2/3, and 1 at the
      // end.
      float n = std::max(1.0f, std::round(s));
      auto in = [n](float x) { return x * FlashWave(x, n); };
      // Mirrors the In form: the wave's low points rise along x, so the swings shrink towards 1.
      auto out = [n](float x) { return 1 - (1 - x) * (1 - FlashWave(x, n)); };
      if (ease == Ease::Flash) return FlashWave(t, n);
      if (ease == Ease::InFlash) return in(t);
      if (ease == Ease::OutFlash) return out(t);
      return t < 0.5f ? 0.5f * in(2 * t) : 0.5f + 0.5f * out(2 * t - 1);
    }
  }
  return t;
}

}  // namespace engine
