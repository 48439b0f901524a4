#pragma once
// DoAction() switches the node's own collider off at once (so nothing reaches it again during
// the wait) and invokes actionEvent `delay` seconds later (scaled time).
#include "damage/Capabilities.h"
#include "engine/core/SceneObject.h"
#include "engine/data/CallbackList.h"

namespace Torvik::Smackaroo::Scripts::Systems::ActionProfiles {

class DelayedAction : public engine::Behaviour, public Interfaces::IAction {
  SMK_CLASS(DelayedAction, engine::Behaviour)
 public:
  engine::CallbackList actionEvent;
  float delay = 0;

  void DoAction() override;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::ActionProfiles
