#pragma once
// The world-space box of a collider's shape, turned as its piece is turned: what the level
// author's checks test lines of sight and contacts against.
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace smk::tools::authoring {

struct OrientedBox {
  engine::Vec3 center;
  engine::Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // unit length
  engine::Vec3 half;                                         // extent along each axis
  bool valid = false;

  // Box, sphere and capsule colliders (a mesh collider has none: the result is not valid).
  static OrientedBox Of(const engine::Collider* c);
  // A box that is not turned.
  static OrientedBox Aligned(engine::Vec3 center, engine::Vec3 half);

  // Whether the segment from `a` to `b` passes through the box.
  bool Crosses(engine::Vec3 a, engine::Vec3 b) const;
  // Whether the two boxes overlap or come within `margin` of each other.
  bool Touches(const OrientedBox& o, float margin) const;
  // The smallest box along the world axes around it.
  void Bounds(engine::Vec3& lo, engine::Vec3& hi) const;
};

}  // namespace smk::tools::authoring
