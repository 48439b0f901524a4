#pragma once
// Surface properties of colliders: friction and bounciness, and how two surfaces combine them.
//
// A material is a shared asset: every collider that points at it uses the same values, and a
// change made at run time reaches all of them at the next physics step. Load one from a data
// asset file ({"class": "PhysicsMaterial", "fields": {"dynamicFriction": 0.2, ...}}) or make
// one in code. A collider without a material uses the defaults below.
//
// The simulation has one friction coefficient per contact: `dynamicFriction` is the one used;
// `staticFriction` is kept for templates but does not change the simulation.
#include "engine/core/Asset.h"

namespace engine {

// How the values of the two touching surfaces give the contact's value. When the two sides
// ask for different modes, the one listed later wins (Maximum over Multiply over Minimum over
// Average).
enum class PhysicsMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };
SMK_ENUM(PhysicsMaterialCombine, "Engine.PhysicsMaterialCombine", Average, Minimum, Multiply, Maximum)

class PhysicsMaterial : public DataAsset {
  SMK_CLASS(PhysicsMaterial, DataAsset)
 public:
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;  // 0: no bounce, 1: keeps all its speed
  PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
  PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;

  static float Combine(float a, PhysicsMaterialCombine ma, float b, PhysicsMaterialCombine mb);
};

}  // namespace engine
