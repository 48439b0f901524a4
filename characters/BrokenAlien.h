#pragma once
// The pre-shattered copy of a character: the same figure cut into loose pieces that start
// kinematic. BreakAlien scatters them sideways and backwards.
#include <vector>

#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Components {

class BrokenAlien : public engine::Behaviour {
  SMK_CLASS(BrokenAlien, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::RigidBody>> rb;
  float power = 10;
  engine::Vec3 _direction;

  // Every piece, in order: dynamic, then the impulse power × (random sideways direction, x drawn
  // before z, normalised − this copy's forward axis).
  void BreakAlien();
};

}  // namespace Torvik::Smackaroo::Scripts::Components
