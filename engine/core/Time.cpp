/*
 * Puts the static clock fields back to their declared defaults, undoing changes to timeScale,
 * fixedDeltaTime and targetFrameRate.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Reset() {
  deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = 0;
  realtimeSinceStartup = 0;
  fixedDeltaTime = 0.02f;
  maximumDeltaTime = 1.0f / 3.0f;
  timeScale = 1;
  frameCount = 0;
  targetFrameRate = -1;
  inFixedStep = false;
}

}  // namespace engine
