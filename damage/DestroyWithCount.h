#pragma once
// A block thrown away once every character of the level is down: counts the characters going
// down (GameEvents.HitReceive, while enabled) and from totalPuppetsInThisLevel on, at each
// one, frees `rb` and pushes it along the camera's forward axis with a spin about world up
// (and does the node's action with useAction).
#include "damage/Capabilities.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions {

class DestroyWithCount : public engine::Behaviour {
  SMK_CLASS(DestroyWithCount, engine::Behaviour)
 public:
  int totalPuppetsInThisLevel = 1;
  engine::Ref<engine::Transform> camera;
  engine::Ref<engine::RigidBody> rb;
  float force = 1;
  bool useAction = false;
  int _puppetsKilled = 0;

  void OnEnabled() override;
  void OnDisabled() override;
  void CountPuppets(engine::Transform* puppet);
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions
