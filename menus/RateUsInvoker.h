#pragma once
// Opens its rate-us panel whenever it is enabled, unless the player has rated before.
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Ui {

class RateUsInvoker : public engine::Behaviour {
  SMK_CLASS(RateUsInvoker, engine::Behaviour)
 public:
  engine::Ref<engine::SceneObject> rateUsPanel;

  void OnEnabled() override;
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
