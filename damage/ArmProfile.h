#pragma once
// Marks the pivot node of a weapon-arm template, where the arm spawner attaches the arm.
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Components {

class ArmProfile : public engine::Behaviour {
  SMK_CLASS(ArmProfile, engine::Behaviour)
 public:
  engine::Ref<engine::Transform> nodePivot;

  engine::Transform* GetNode() const { return nodePivot.get(); }
};

}  // namespace Torvik::Smackaroo::Scripts::Components
