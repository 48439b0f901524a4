#pragma once
// Turns its object towards `target` every frame, easing there (a twentieth of a second's
// worth of the way per frame time unit: the fraction is frame time × 20).
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Torvik::Smackaroo::Scripts::Components {

class LookAtTarget : public engine::Behaviour {
  SMK_CLASS(LookAtTarget, engine::Behaviour)
 public:
  engine::Ref<engine::Transform> target;
  bool lockYAxis = false;  // not read

  void OnFrame() override;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
