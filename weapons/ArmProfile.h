#pragma once
// An arm model made by ArmSpawner: it names the node (the hand or weapon part) that the
// spawner moves under its placing pivot.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Torvik::Smackaroo::Scripts::Components {

class ArmProfile : public engine::Behaviour {
  SMK_CLASS(ArmProfile, engine::Behaviour)
 public:
  engine::Ref<engine::Transform> nodePivot;
  engine::Transform* GetNode() const { return nodePivot.get(); }
};

}  // namespace Torvik::Smackaroo::Scripts::Components
