#pragma once
// Engine-internal helpers shared by the files of AnimationPlayer (AnimationPlayer*.cpp): curve
// values are Vec4s, rotations as quaternions (x, y, z, w), positions and scales with w = 0.
#include "engine/core/Math.h"

namespace engine::animation_detail {

inline Vec4 V4(Vec3 v) { return {v.x, v.y, v.z, 0}; }
inline Vec4 V4(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 V3(Vec4 v) { return {v.x, v.y, v.z}; }
inline Quat Q(Vec4 v) { return Quat{v.x, v.y, v.z, v.w}.Normalized(); }
inline Vec4 LerpV(Vec4 a, Vec4 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

}  // namespace engine::animation_detail
