#pragma once
// Each time it is enabled, schedules DoAction() `delay` seconds later (a named delayed call on
// itself, so enabling it twice calls it twice); DoAction() invokes actionEvent.
#include "engine/core/SceneObject.h"
#include "engine/data/CallbackList.h"

namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions {

class EnableDelayedEvent : public engine::Behaviour {
  SMK_CLASS(EnableDelayedEvent, engine::Behaviour)
 public:
  engine::CallbackList actionEvent;
  float delay = 0;

  void OnEnabled() override;
  void DoAction() { actionEvent.Invoke(); }
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions
