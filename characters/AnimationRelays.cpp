// The animation relays of level and character templates.
#include "characters/AnimationEvent.h"
#include "characters/AnimationEventTrigger.h"
#include "characters/AnimationStarter.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"

namespace Torvik::Smackaroo::Scripts::Components {

// An animator set in the template wins; the lookup on this object only fills an empty reference.
// If that finds none either, PlayAnimationFromTime returns and nothing plays.
void AnimationStarter::OnFirstFrame() {
  if (!animator) animator = GetComponent<engine::AnimationPlayer>();
  PlayAnimationFromTime(animationName, startTime);
}

void AnimationStarter::PlayAnimationFromTime(const std::string& name, float time) {
  engine::AnimationPlayer* a = animator.get();
  if (!a) return;
  if (a->isInPlayback()) a->StopPlayback();
  // The time is a fraction of the state's length: 0.25 starts it a quarter of the way through.
  a->Play(name, 0, time);
}

void AnimationEventTrigger::InvokeAnimationEvent(int eventIndex) {
  // The cast keeps the comparison signed, so a negative index is tested as a negative number. With
  // three entries, 0 to 2 pass while -1 and 3 are refused.
  if (eventIndex < 0 || eventIndex >= static_cast<int>(animationEvents.size())) {
    engine::Log::Warning("AnimationEventTrigger: no animation event " + std::to_string(eventIndex), this);
    return;
  }
  animationEvents[static_cast<size_t>(eventIndex)].Invoke();
}

engine::CallbackList* AnimationEventTrigger::GetAnimationEvent(int index) {
  if (index < 0 || index > static_cast<int>(animationEvents.size())) {
    engine::Log::Warning("AnimationEventTrigger: no animation event " + std::to_string(index), this);
    return nullptr;
  }
  // With three entries, index 3 appends a fourth. Index 4 was refused above, so one call cannot
  // leave a gap of unrequested entries.
  if (index == static_cast<int>(animationEvents.size())) animationEvents.emplace_back();
  // The pointer leads into the vector's own storage. A later append may move that storage, so use
  // the pointer at once and do not keep it.
  return &animationEvents[static_cast<size_t>(index)];
}

// The argument is not read: the new empty list goes to the end, and its index is the count before
// the call.
void AnimationEventTrigger::RegisterAnimationEvent(int) { animationEvents.emplace_back(); }

void AnimationEventTrigger::SwitchScene(int sceneIndex) { engine::SceneLoader::LoadScene(sceneIndex); }

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::AnimationEvent;
using Torvik::Smackaroo::Scripts::Components::AnimationEventTrigger;
using Torvik::Smackaroo::Scripts::Components::AnimationStarter;

SMK_REGISTER(AnimationEvent, "Torvik.Smackaroo.Scripts.Components.AnimationEvent") {
  SMK_FIELD(eventToTakePlace);
  SMK_METHOD(TakeAction);
}

SMK_REGISTER(AnimationStarter, "Torvik.Smackaroo.Scripts.Components.AnimationStarter") {
  SMK_FIELD(animator);
  SMK_FIELD(animationName);
  SMK_FIELD(startTime);
  SMK_METHOD(SetStartTime);
}

SMK_REGISTER(AnimationEventTrigger, "Torvik.Smackaroo.Scripts.Components.AnimationEventTrigger") {
  SMK_FIELD(animationEvents);
  SMK_METHOD(InvokeAnimationEvent);
  SMK_METHOD(RegisterAnimationEvent);
  SMK_METHOD(SwitchScene);
}
