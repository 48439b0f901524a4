/*
 * Invokes the callback list from the first frame, directly or through a waiting routine.
 */
#include "core/SceneStartEvent.h"

namespace Torvik::Smackaroo::Scripts::Components {

void SceneStartEvent::OnFirstFrame() {
  // Without a positive delay the callbacks finish before this method returns, with no routine
  // involved.
  if (delay <= 0) {
    onStart.Invoke();
    return;
  }
  engine::StartRoutine(this, RunAfterDelay());
}

engine::Routine SceneStartEvent::RunAfterDelay() {
  co_await engine::WaitForSeconds(delay);
  onStart.Invoke();
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::SceneStartEvent;
SMK_REGISTER(SceneStartEvent, "Torvik.Smackaroo.Scripts.Components.SceneStartEvent") {
  SMK_FIELD(onStart);
  SMK_FIELD(delay);
}
