#pragma once
// A relay for animation events: TakeAction runs the callback list.
#include "engine/core/SceneObject.h"
#include "engine/data/CallbackList.h"

namespace Torvik::Smackaroo::Scripts::Components {

class AnimationEvent : public engine::Behaviour {
  SMK_CLASS(AnimationEvent, engine::Behaviour)
 public:
  engine::CallbackList eventToTakePlace;

  void TakeAction() { eventToTakePlace.Invoke(); }
};

}  // namespace Torvik::Smackaroo::Scripts::Components
