#pragma once
// Keeps its node at targetPoint + offsetVector, every frame.
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Components {

class Positioner : public engine::Behaviour {
  SMK_CLASS(Positioner, engine::Behaviour)
 public:
  engine::Ref<engine::Transform> targetPoint;
  engine::Vec3 offsetVector;

  void OnFrame() override;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
