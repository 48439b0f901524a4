/*
 * Lets code that looks up a node's IAction, as HitPropBase::DoNodeAction does, run a callback list
 * at once, and again on each further call.
 */
#pragma once
// The plainest action: DoAction() invokes actionEvent.
#include "damage/Capabilities.h"
#include "engine/core/SceneObject.h"
#include "engine/data/CallbackList.h"

namespace Torvik::Smackaroo::Scripts::Systems::ActionProfiles {

class HitAction : public engine::Behaviour, public Interfaces::IAction {
  SMK_CLASS(HitAction, engine::Behaviour)
 public:
  engine::CallbackList actionEvent;

  void DoAction() override { actionEvent.Invoke(); }
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::ActionProfiles
