#pragma once
// Steps through a list of reactions: each DoAction() invokes entry curCounter, then counts
// on; past the last entry it does nothing.
#include <vector>

#include "damage/Capabilities.h"
#include "engine/core/SceneObject.h"
#include "engine/data/CallbackList.h"

namespace Torvik::Smackaroo::Scripts::Systems::ActionProfiles {

class CounterAction : public engine::Behaviour, public Interfaces::IAction {
  SMK_CLASS(CounterAction, engine::Behaviour)
 public:
  int curCounter = 0;
  std::vector<engine::CallbackList> counterActions;

  void DoAction() override;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::ActionProfiles
