/*
 * Reduces colliders to turned boxes and answers geometric questions about them. Of and Aligned
 * produce valid boxes, which Crosses tests against a segment by clipping and Touches against
 * another box by looking for a separating axis. Both answer false for an invalid box, whereas
 * Bounds does not look at the flag.
 */
#include "tools/level_author/OrientedBox.h"

#include <algorithm>
#include <cmath>

namespace smk::tools::authoring {

using namespace engine;

namespace {
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 CrossOf(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Length(Vec3 v) { return std::sqrt(Dot(v, v)); }
}  // namespace

OrientedBox OrientedBox::Aligned(Vec3 center, Vec3 half) {
  OrientedBox b;
  b.center = center;
  b.half = half;
  b.valid = true;
  return b;
}

// A null or unsupported collider matches no cast and yields an invalid box. Spheres and capsules
// get their enclosing box, so a hit near its corners may miss the real shape.
OrientedBox OrientedBox::Of(const Collider* c) {
  Vec3 center, half;
  if (auto* b = dynamic_cast<const BoxCollider*>(c)) {
    center = b->center;
    half = b->size * 0.5f;
  } else if (auto* s = dynamic_cast<const SphereCollider*>(c)) {
    center = s->center;
    half = {s->radius, s->radius, s->radius};
  } else if (auto* k = dynamic_cast<const CapsuleCollider*>(c)) {
    center = k->center;
    half = {k->radius, k->radius, k->radius};
    // A capsule is never shorter than its two caps: height 0.6 with radius 0.5 gives 0.5, not 0.3.
    float along = std::max(k->height * 0.5f, k->radius);
    (k->direction == 0 ? half.x : k->direction == 2 ? half.z : half.y) = along;
  } else {
    return {};
  }
  const Transform* t = c->transform();
  OrientedBox box;
  box.center = t->TransformPoint(center);
  const Vec3 local[3] = {{half.x, 0, 0}, {0, half.y, 0}, {0, 0, half.z}};
  for (int i = 0; i < 3; ++i) {
    // The transformed half edge holds both results: its length is the scaled extent, its direction
    // the axis.
    const Vec3 e = t->TransformVector(local[i]);  // scaled and turned
    const float len = Length(e);
    box.half[i] = len;
    // An edge scaled to nothing has no direction to normalise, so the axis comes from the rotation
    // alone.
    box.axis[i] = len > 1e-9f ? e * (1.0f / len) : t->TransformDirection(Vec3{i == 0 ? 1.0f : 0, i == 1 ? 1.0f : 0, i == 2 ? 1.0f : 0});
  }
  box.valid = true;
  return box;
}

bool OrientedBox::Crosses(Vec3 a, Vec3 b) const {
  if (!valid) return false;
  float t0 = 0, t1 = 1;
  for (int i = 0; i < 3; ++i) {
    const float from = Dot(a - center, axis[i]), d = Dot(b - a, axis[i]);
    const float lo = -half[i], hi = half[i];
    // A segment parallel to this pair of faces never crosses them, and dividing by `d` would blow
    // up; it only has to lie between them.
    if (std::abs(d) < 1e-6f) {
      if (from < lo || from > hi) return false;
      continue;
    }
    // Fractions of the segment where it meets the two faces: from -2, d 4 and half 1 give 0.25 and
    // 0.75. The overlap across the three axes, kept within 0 to 1, is the part inside.
    float u = (lo - from) / d, v = (hi - from) / d;
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return false;
  }
  return true;
}

bool OrientedBox::Touches(const OrientedBox& o, float margin) const {
  if (!valid || !o.valid) return false;
  // separating axes: the faces of each box and the cross products of their edges
  Vec3 axes[15];
  int n = 0;
  for (int i = 0; i < 3; ++i) axes[n++] = axis[i];
  for (int i = 0; i < 3; ++i) axes[n++] = o.axis[i];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const Vec3 c = CrossOf(axis[i], o.axis[j]);
      // Parallel edges give a near-zero product that cannot be normalised; the face axes already
      // cover that case. Two unturned boxes thus test 12 axes, not 15.
      if (Dot(c, c) > 1e-8f) axes[n++] = c * (1.0f / Length(c));
    }
  const Vec3 d = o.center - center;
  for (int k = 0; k < n; ++k) {
    const Vec3 l = axes[k];
    float r = 0, s = 0;
    for (int i = 0; i < 3; ++i) {
      r += half[i] * std::abs(Dot(axis[i], l));
      s += o.half[i] * std::abs(Dot(o.axis[i], l));
    }
    // One axis with a gap above `margin` proves the boxes apart. With halves of 0.5 and margin
    // 0.02, centres 1.01 apart touch and 1.03 do not.
    if (std::abs(Dot(d, l)) > r + s + margin) return false;
  }
  return true;
}

void OrientedBox::Bounds(Vec3& lo, Vec3& hi) const {
  Vec3 ext;
  for (int j = 0; j < 3; ++j) {
    float e = 0;
    for (int i = 0; i < 3; ++i) {
      const float comp = j == 0 ? axis[i].x : j == 1 ? axis[i].y : axis[i].z;
      // Each axis adds its share: halves of 1 turned 45 degrees about y reach 0.707 + 0.707, about
      // 1.41, along x.
      e += half[i] * std::abs(comp);
    }
    ext[j] = e;
  }
  lo = center - ext;
  hi = center + ext;
}

}  // namespace smk::tools::authoring
