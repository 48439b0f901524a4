#pragma once
// One mesh part of a character that fades out under acid. Dissolve() hides the extra mesh and
// dissolves: the part's renderer takes `acidMat`, stops casting shadows, the colliders under
// `controller` switch off, and "_DissolveAmount" of the renderer's own material copy runs from
// 0 to 1 over `dissolvingTime`. `actionAfterDissolving` runs at once, not after the fade.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/data/CallbackList.h"

namespace engine {
class Material;
class RendererComponent;
}  // namespace engine

namespace Torvik::Smackaroo::Scripts::Components {

class Dissolver : public engine::Behaviour {
  SMK_CLASS(Dissolver, engine::Behaviour)
 public:
  static inline const std::string DissolveAmount = "_DissolveAmount";

  engine::Ref<engine::SceneObject> controller;
  engine::Ref<engine::SceneObject> extraMeshToHide;
  engine::Ref<engine::Material> acidMat;
  float dissolvingTime = 1.5f;
  engine::CallbackList actionAfterDissolving;
  engine::Ref<engine::RendererComponent> _renderer;

  void OnCreated() override;
  void Dissolve();
  void DissolveMe();
  void StopAllCollisions();
};

}  // namespace Torvik::Smackaroo::Scripts::Components
