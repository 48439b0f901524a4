#pragma once
// Moves a skinned mesh onto another skeleton with the same bone names: the first active
// skinned mesh under this node takes the other mesh and, for each of its bones, the first node
// under this node (inactive ones included, depth first) with that bone's name, or none.
// While enabled, the space key does the same with `original` (a development shortcut).
#include "engine/core/SceneObject.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace Torvik::Smackaroo::Scripts::Helpers {

class SkinnedMeshUpdater : public engine::Behaviour {
  SMK_CLASS(SkinnedMeshUpdater, engine::Behaviour)
 public:
  engine::Ref<engine::SkinnedMeshRenderer> original;

  void OnFrame() override;
  void UpdateMeshRenderer(engine::SkinnedMeshRenderer* newMeshRenderer);
  void UpdateMe();
};

}  // namespace Torvik::Smackaroo::Scripts::Helpers
