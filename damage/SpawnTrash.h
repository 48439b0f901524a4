#pragma once
// Throws a copy of a template from a spawn point (bound in templates to callbacks and animation
// events): the copy is pushed along the spawn point's or this node's forward axis and removed
// 2 s later; a copy without a rigid body just stays.
#include "engine/core/SceneObject.h"
#include "engine/data/CallbackList.h"

namespace Torvik::Smackaroo::Scripts::Components {

class SpawnTrash : public engine::Behaviour {
  SMK_CLASS(SpawnTrash, engine::Behaviour)
 public:
  float forceAmount = 1;
  engine::Ref<engine::SceneObject> trashPrefab;
  engine::Ref<engine::Transform> spawnPos;
  bool doActionOnSpawning = false;
  bool useParentDirection = false;
  engine::CallbackList eventToInvoke;

  static constexpr float kTrashLifetime = 2.0f;

  void SpawnTheTrashAndThrow();
};

}  // namespace Torvik::Smackaroo::Scripts::Components
