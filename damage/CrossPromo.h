#pragma once
// A button that opens the promoted app's page: while enabled, a click on myBtn opens promoLink
// through the engine's OpenUrl (http and https links only; anything else is refused and
// logged). Disabling removes every run-time listener of the button.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace Torvik::Smackaroo::Scripts::Components {

class CrossPromo : public engine::Behaviour {
  SMK_CLASS(CrossPromo, engine::Behaviour)
 public:
  std::string promoLink;
  engine::Ref<engine::Button> myBtn;

  void OnEnabled() override;
  void OnDisabled() override;
  void OpenPromo();
};

}  // namespace Torvik::Smackaroo::Scripts::Components
