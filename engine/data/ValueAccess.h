#pragma once
// Small helpers shared by the JSON state copy and the document parser (engine-internal).
#include <cmath>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine::data {

// Vectors, quaternions, colours and rects are plain runs of floats.
inline int FloatCount(TypeKind k) {
  switch (k) {
    case TypeKind::Vec2: return 2;
    case TypeKind::Vec3: return 3;
    case TypeKind::Vec4:
    case TypeKind::Quat:
    case TypeKind::Color:
    case TypeKind::Rect: return 4;
    default: return 0;
  }
}

// A JSON number as a float; false when it does not fit (narrowing it would be undefined).
inline bool ToFloat(double d, float& out) {
  if (std::isfinite(d) && std::fabs(d) > 3.4028234663852886e38) return false;
  out = static_cast<float>(d);
  return true;
}

// std::vector<bool> has no element addresses; a list whose element kind is bool is one.
inline bool ReadBoolListElement(const TypeInfo* list, const void* addr, size_t i) {
  (void)list;
  return (*static_cast<const std::vector<bool>*>(addr))[i];
}
inline void WriteBoolListElement(const TypeInfo* list, void* addr, size_t i, bool v) {
  (void)list;
  (*static_cast<std::vector<bool>*>(addr))[i] = v;
}

}  // namespace engine::data
