#pragma once
// One tab button of the shop panel and the page it shows.
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {
class RectTransform;
}

namespace Torvik::Smackaroo::Scripts::Ui {

class TabItem : public engine::Behaviour {
  SMK_CLASS(TabItem, engine::Behaviour)
 public:
  bool isActive = false;
  engine::Ref<engine::CanvasGroup> associatedTab;
  engine::Ref<engine::SceneObject> selectedIndicator;
  engine::Ref<engine::Transform> activeBtn;
  engine::Ref<engine::Transform> animatingBarPos;
  float selectedScale = 1.1f;
  float unSelectedScale = 1;
  engine::Color unSelectedColor = engine::Color::White();
  engine::Color selectedColor = engine::Color::White();

  void OnCreated() override;

  // Shows the page at once and grows the button; returns the page's rect.
  engine::RectTransform* Activate();
  void Deactivate();
  engine::Vec3 GetTabBtnPos() const;

 private:
  engine::Ref<engine::Image> _render;
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
