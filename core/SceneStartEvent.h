#pragma once
// Runs a scene-configured callback list once, on the component's first frame (after `delay`
// seconds when it is above 0). The splash scene starts its level loading with it.
#include "engine/core/Component.h"
#include "engine/data/CallbackList.h"
#include "engine/routines/Routine.h"

namespace Torvik::Smackaroo::Scripts::Components {

class SceneStartEvent : public engine::Behaviour {
  SMK_CLASS(SceneStartEvent, engine::Behaviour)
 public:
  engine::CallbackList onStart;
  float delay = 0;

  void OnFirstFrame() override;

 private:
  engine::Routine RunAfterDelay();
};

}  // namespace Torvik::Smackaroo::Scripts::Components
