#pragma once
// Numbered callback lists that animation events invoke by index. InvokeAnimationEvent needs an
// index below the number of entries and GetAnimationEvent one at most equal to it (it adds at
// most one entry); other indices are refused with a warning.
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/data/CallbackList.h"

namespace Torvik::Smackaroo::Scripts::Components {

class AnimationEventTrigger : public engine::Behaviour {
  SMK_CLASS(AnimationEventTrigger, engine::Behaviour)
 public:
  std::vector<engine::CallbackList> animationEvents;

  void InvokeAnimationEvent(int eventIndex);
  // Entry `index`, appending an empty one when `index` equals the count; null beyond that.
  engine::CallbackList* GetAnimationEvent(int index);
  void RegisterAnimationEvent(int index);
  void SwitchScene(int sceneIndex);
};

}  // namespace Torvik::Smackaroo::Scripts::Components
