#pragma once
// A block of ice, pre-cut: Break() frees every piece and throws it away from the viewer
// (along the camera's forward axis) with breakingForce.
#include <vector>

#include "damage/Capabilities.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

namespace Torvik::Smackaroo::Scripts::Systems::Breakables {

class IceProfile : public engine::Behaviour, public Interfaces::IBreakable {
  SMK_CLASS(IceProfile, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::RigidBody>> rb;
  engine::Ref<engine::Transform> mainCam;
  float breakingForce = 1;

  void Break() override;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Breakables
