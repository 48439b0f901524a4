#pragma once
// IncreaseScale() (bound in templates) grows scalingPivot by scalingAmount on every axis, with
// no limit.
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions {

class ScalingAction : public engine::Behaviour {
  SMK_CLASS(ScalingAction, engine::Behaviour)
 public:
  engine::Ref<engine::Transform> scalingPivot;
  float scalingAmount = 0.1f;
  engine::Vec3 _scalingVector;

  void OnCreated() override { _scalingVector = {scalingAmount, scalingAmount, scalingAmount}; }
  void IncreaseScale();
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions
