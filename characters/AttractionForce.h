#pragma once
// Pulls the characters that are down towards its node, every physics step, in array order.
#include <vector>

#include "characters/AlienProfile.h"
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Components {

class AttractionForce : public engine::Behaviour {
  SMK_CLASS(AttractionForce, engine::Behaviour)
 public:
  std::vector<engine::Ref<AlienProfile>> aliens;
  float attractionForce = 10;

  void OnFixedStep() override;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
