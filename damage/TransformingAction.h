#pragma once
// TransformTheObject() (bound in templates) moves transformingPivot to the world placement
// of the next entry of movingPositions; after the last entry further calls do nothing.
#include <vector>

#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions {

class TransformingAction : public engine::Behaviour {
  SMK_CLASS(TransformingAction, engine::Behaviour)
 public:
  engine::Ref<engine::Transform> transformingPivot;
  std::vector<engine::Ref<engine::Transform>> movingPositions;
  int _curIndex = 0;

  void TransformTheObject();
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions
