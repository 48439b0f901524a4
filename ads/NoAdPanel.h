#pragma once
// Tells the player that no ad can be played right now; faded in and out over 0.25 s.
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Torvik::Smackaroo::Scripts::Ui {

class NoAdPanel : public engine::Behaviour {
  SMK_CLASS(NoAdPanel, engine::Behaviour)
 public:
  engine::Ref<engine::CanvasGroup> canvasGroup;

  void OnCreated() override;
  void ShowNoAddPanel();
  void HideNoAdPanel();
  bool IsShown() const { return canvasGroup && canvasGroup->interactable; }
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
