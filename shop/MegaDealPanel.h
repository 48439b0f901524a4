#pragma once
// A promotional panel: hidden when created, faded in and out by EnablePanel.
#include "engine/ui/CanvasGroup.h"

namespace Torvik::Smackaroo::Scripts::Ui {

class MegaDealPanel : public engine::Behaviour {
  SMK_CLASS(MegaDealPanel, engine::Behaviour)
 public:
  engine::Ref<engine::CanvasGroup> panel;

  void OnCreated() override;
  void EnablePanel(bool toShow);
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
