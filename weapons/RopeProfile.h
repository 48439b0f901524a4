#pragma once
// The chain of bodies inside a rope object, from one end to the other. The rope hangs fixed
// until the scene lets it loose with EnableRope: a web (index 0) frees every body but the last
// two, a whip rope (index 1) every body but the first two; other indices do nothing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/RigidBody.h"

namespace Torvik::Smackaroo::Scripts::Components {

class RopeProfile : public engine::Behaviour {
  SMK_CLASS(RopeProfile, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::RigidBody>> rigidbodies;

  void EnableRope(int index);
};

}  // namespace Torvik::Smackaroo::Scripts::Components
