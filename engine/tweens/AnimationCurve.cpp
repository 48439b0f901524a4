/*
 * Keyframe curves are evaluated and edited here. Evaluate puts the keys in time order if they are
 * not, then hands them to EvaluateSorted, which finds the two keys around the time and blends
 * them. The factory functions at the end only choose tangents, so each shape comes out of that
 * same cubic.
 */
#include "engine/tweens/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

SMK_REGISTER(Keyframe, "Engine.Keyframe") {
  SMK_FIELD(time);
  SMK_FIELD(value);
  SMK_FIELD(inTangent);
  SMK_FIELD(outTangent);
}

SMK_REGISTER(AnimationCurve, "Engine.AnimationCurve") { SMK_FIELD(keys); }

namespace {
bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

float EvaluateSorted(const std::vector<Keyframe>& k, float t) {
  if (k.empty()) return 0;
  if (k.size() == 1 || t <= k.front().time) return k.front().value;
  if (t >= k.back().time) return k.back().value;
  // first key after t
  auto it = std::upper_bound(k.begin(), k.end(), t, [](float x, const Keyframe& key) { return x < key.time; });
  // For t strictly between the first and last times both neighbours exist. With keys at 0, 1, 1, 2
  // and t = 1, b is the key at 2 and a the second key at 1.
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float u = (t - a.time) / dt;
  float u2 = u * u, u3 = u2 * u;
  float h00 = 2 * u3 - 3 * u2 + 1;
  float h10 = u3 - 2 * u2 + u;
  float h01 = -2 * u3 + 3 * u2;
  float h11 = u3 - u2;
  // Tangents are slopes per unit of time, so dt scales them to the segment. From (0, 0) to (2, 10)
  // with flat tangents, time 0.5 gives u = 0.25, h01 = 0.15625 and the value 1.5625.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}
}  // namespace

float AnimationCurve::Evaluate(float time) const {
  if (std::is_sorted(keys.begin(), keys.end(), ByTime)) return EvaluateSorted(keys, time);
  std::vector<Keyframe> sorted = keys;
  // Stable, so keys sharing a time keep their stored order and the later one still wins there.
  std::stable_sort(sorted.begin(), sorted.end(), ByTime);
  return EvaluateSorted(sorted, time);
}

int AnimationCurve::AddKey(Keyframe k) {
  // The binary search relies on keys already being in time order.
  auto it = std::lower_bound(keys.begin(), keys.end(), k, ByTime);
  if (it != keys.end() && it->time == k.time) {
    *it = k;
    return static_cast<int>(it - keys.begin());
  }
  it = keys.insert(it, k);
  return static_cast<int>(it - keys.begin());
}

float AnimationCurve::startTime() const {
  if (keys.empty()) return 0;
  return std::min_element(keys.begin(), keys.end(), ByTime)->time;
}

float AnimationCurve::endTime() const {
  if (keys.empty()) return 0;
  return std::max_element(keys.begin(), keys.end(), ByTime)->time;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // With both inner tangents equal to the slope the cubic reduces to a straight line; equal times
  // would divide by zero.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({Keyframe(t0, v0, 0, 0), Keyframe(t1, v1, 0, 0)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({Keyframe(t0, value, 0, 0), Keyframe(t1, value, 0, 0)});
}

}  // namespace engine
