#pragma once
// A character marker in a level template: which character template to copy and the baked
// differences to re-apply to the copy.
#include <vector>

#include "characters/BakedRecords.h"
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Pooling {

class CharacterSpawn : public engine::Behaviour {
  SMK_CLASS(CharacterSpawn, engine::Behaviour)
 public:
  engine::Ref<engine::SceneObject> sourcePrefab;
  std::string rootName;
  bool rootActive = true;
  engine::Vec3 rootLocalPosition;
  engine::Quat rootLocalRotation;
  engine::Vec3 rootLocalScale{1, 1, 1};
  bool rootTrsBaked = false;
  std::vector<BakedOverride> overrides;
  std::vector<BakedComponentState> componentStates;
  std::vector<BakedRemovedComponent> removedComponents;
  std::vector<BakedRemovedObject> removedObjects;
  std::vector<BakedAddedComponent> addedComponents;
  std::vector<BakedAttachment> attachments;
  std::vector<BakedArraySize> arraySizes;
  std::vector<BakedBackReference> backReferences;

  // The live copy between a build and its release; not stored in templates.
  engine::Ref<engine::SceneObject> Spawned;
};

}  // namespace Torvik::Smackaroo::Scripts::Pooling
