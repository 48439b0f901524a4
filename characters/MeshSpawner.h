#pragma once
// Gives `render` the shared mesh `meshToAdd` on its first frame.
#include "engine/core/SceneObject.h"

namespace engine {
class Mesh;
class SkinnedMeshRenderer;
}  // namespace engine

namespace Torvik::Smackaroo::Scripts::Helpers {

class MeshSpawner : public engine::Behaviour {
  SMK_CLASS(MeshSpawner, engine::Behaviour)
 public:
  engine::Ref<engine::SkinnedMeshRenderer> render;
  engine::Ref<engine::Mesh> meshToAdd;

  void OnFirstFrame() override;
};

}  // namespace Torvik::Smackaroo::Scripts::Helpers
