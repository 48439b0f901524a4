#pragma once
// Puts a 3D object behind a UI element: at the element's screen point, `distance` in front of
// worldCamera. Placed on the first frame, and every frame while isTesting.
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace Torvik::Smackaroo::Scripts::Components {

class UIPlacer : public engine::Behaviour {
  SMK_CLASS(UIPlacer, engine::Behaviour)
 public:
  engine::Ref<engine::Transform> itemToMove;
  engine::Ref<engine::Camera> worldCamera;
  engine::Ref<engine::RectTransform> screenPoint;
  float distance = 5;
  bool isTesting = false;

  void OnFirstFrame() override { Place(); }
  void OnFrame() override {
    if (isTesting) Place();
  }
  void Place();
};

}  // namespace Torvik::Smackaroo::Scripts::Components
