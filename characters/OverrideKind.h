#pragma once
#include <cstdint>

#include "engine/core/Reflection.h"

namespace Torvik::Smackaroo::Scripts::Pooling {

// How a baked override stores its value: one byte in the level template.
enum class OverrideKind : uint8_t { Float = 0, Int = 1, Bool = 2, String = 3, ObjectRef = 4, Vector = 5 };
SMK_ENUM(OverrideKind, "Torvik.Smackaroo.Scripts.Pooling.OverrideKind", Float, Int, Bool, String, ObjectRef, Vector)

}  // namespace Torvik::Smackaroo::Scripts::Pooling
