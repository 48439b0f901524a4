#pragma once
// Restart button: reloads the active scene by name. The game scene then starts over and
// rebuilds the level at the stored index; the level count is unchanged.
#include "engine/ui/Button.h"

namespace Torvik::Smackaroo::Scripts::Ui {

class Restart : public engine::Behaviour {
  SMK_CLASS(Restart, engine::Behaviour)
 public:
  engine::Ref<engine::Button> button;  // the button it sits on (its own object's when unset)

  void OnEnabled() override;
  void OnDisabled() override;
  void ButtonClicked();

 private:
  engine::ListenerId _clickListener = 0;
  engine::Ref<engine::Button> _listenedButton;
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
