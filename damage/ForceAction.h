#pragma once
// Reacts to a hard knock: a contact whose relative speed is at least forceThreshold invokes
// onImpact; unless isToDetectForceMultipleTimes, only the first such contact counts.
#include "engine/core/SceneObject.h"
#include "engine/data/CallbackList.h"

namespace Torvik::Smackaroo::Scripts::Components {

class ForceAction : public engine::Behaviour {
  SMK_CLASS(ForceAction, engine::Behaviour)
 public:
  float forceThreshold = 5;
  engine::CallbackList onImpact;
  bool isToDetectForceMultipleTimes = false;
  bool _isToNotDetect = false;

  void OnContactBegin(const engine::Collision& collision) override;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
