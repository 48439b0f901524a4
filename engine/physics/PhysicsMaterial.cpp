/*
 * Registers the material's fields under their names and mixes two surfaces' values into one, with
 * the same result whichever side comes first.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>

namespace engine {

SMK_REGISTER(PhysicsMaterial, "Engine.PhysicsMaterial") {
  SMK_FIELD(dynamicFriction);
  SMK_FIELD(staticFriction);
  SMK_FIELD(bounciness);
  SMK_FIELD(frictionCombine);
  SMK_FIELD(bounceCombine);
}

float PhysicsMaterial::Combine(float a, PhysicsMaterialCombine ma, float b, PhysicsMaterialCombine mb) {
  // The enumerators' numeric order is the priority: Average 0.6 against Minimum 0.2 takes Minimum,
  // giving 0.2, so renumbering them changes contacts.
  switch (std::max(ma, mb)) {
    case PhysicsMaterialCombine::Minimum: return std::min(a, b);
    case PhysicsMaterialCombine::Multiply: return a * b;
    case PhysicsMaterialCombine::Maximum: return std::max(a, b);
    case PhysicsMaterialCombine::Average:
    default: return (a + b) * 0.5f;
  }
}

}  // namespace engine
