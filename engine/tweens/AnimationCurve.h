#pragma once
// A curve of keyframes (time, value, in and out tangents) evaluated with cubic Hermite
// segments. Before the first key the curve holds the first value, after the last key the last
// value. A non-finite tangent on either side of a segment makes it a step (the left value holds).
// Registered record: templates store it as {"keys": [{"time":..,"value":..,"inTangent":..,
// "outTangent":..}, ...]}. Keys are expected in time order; unsorted keys are evaluated as if sorted.
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

struct Keyframe {
  SMK_VALUE_RECORD(Keyframe)
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  Keyframe() = default;
  Keyframe(float t, float v, float in = 0, float out = 0) : time(t), value(v), inTangent(in), outTangent(out) {}
  bool operator==(const Keyframe&) const = default;
};

struct AnimationCurve {
  SMK_RECORD(AnimationCurve)
  std::vector<Keyframe> keys;

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

  float Evaluate(float time) const;
  // Inserts in time order; returns the key's index. A key at an existing time replaces it.
  int AddKey(Keyframe k);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  size_t length() const { return keys.size(); }
  bool empty() const { return keys.empty(); }
  // Time of the first and last key (0 for an empty curve).
  float startTime() const;
  float endTime() const;

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Eases in and out between (t0, v0) and (t1, v1) (flat tangents).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);
  bool operator==(const AnimationCurve&) const = default;
};

}  // namespace engine
