#pragma once
// Gives `mesh` another material, unless told to keep the one it has.
#include "engine/core/SceneObject.h"

namespace engine {
class Material;
class SkinnedMeshRenderer;
}  // namespace engine

namespace Torvik::Smackaroo::Scripts::Helpers {

class MaterialSwitcher : public engine::Behaviour {
  SMK_CLASS(MaterialSwitcher, engine::Behaviour)
 public:
  engine::Ref<engine::Material> matToSwitchTo;
  engine::Ref<engine::SkinnedMeshRenderer> mesh;
  bool keepSameMat = false;

  void SwitchMaterial();
  void SetTheFlag(bool val);
};

}  // namespace Torvik::Smackaroo::Scripts::Helpers
