#pragma once
// A screen-space element that stays over a point of the world: every frame its rectangle goes
// to the screen point of target + offset seen by mainCamera.
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace Torvik::Smackaroo::Scripts::Components {

class WorldPosFollower : public engine::Behaviour {
  SMK_CLASS(WorldPosFollower, engine::Behaviour)
 public:
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::Transform> target;
  engine::Vec3 offset;
  engine::Ref<engine::RectTransform> _uiRectTransform;

  void OnFirstFrame() override;
  void OnFrame() override;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
