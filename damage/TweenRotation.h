#pragma once
// LocalRotateTransform() (bound in templates) turns its own node, the short way, to the next
// entry of rotationFactor over rotationTime; past the last entry it does nothing.
#include <vector>

#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions {

class TweenRotation : public engine::Behaviour {
  SMK_CLASS(TweenRotation, engine::Behaviour)
 public:
  std::vector<engine::Vec3> rotationFactor;
  float rotationTime = 0.5f;
  int _index = 0;

  void LocalRotateTransform();
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions
