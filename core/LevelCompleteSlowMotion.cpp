/*
 * Slows the game clock once per completed counter: OnFrame starts it and advances a real-time
 * timer, ScaleAt turns that into a scale, and Restore undoes it.
 */
#include "core/LevelCompleteSlowMotion.h"

#include <algorithm>

#include "core/LevelProgressText.h"
#include "core/PuppetCountManager.h"
#include "engine/core/Time.h"

namespace Torvik::Smackaroo::Scripts::Ui {

// The ease is a smoothstep, flat at both ends. With the defaults, 0.625 s gives k = 0.5 and a
// scale of 0.3 + 0.7 * 0.5 = 0.65.
float LevelCompleteSlowMotion::ScaleAt(float seconds) const {
  const float slow = std::clamp(timeScale, 0.05f, 1.0f);
  if (seconds <= holdSeconds) return slow;
  if (easeSeconds <= 0 || seconds >= holdSeconds + easeSeconds) return 1;
  const float k = (seconds - holdSeconds) / easeSeconds;
  return slow + (1 - slow) * k * k * (3 - 2 * k);
}

void LevelCompleteSlowMotion::Restore() {
  // Time is touched only if this component slowed it.
  if (!_slowing) return;
  _slowing = false;
  engine::Time::timeScale = 1;
  engine::Time::fixedDeltaTime = _baseFixedStep;
}

void LevelCompleteSlowMotion::OnDisabled() { Restore(); }

void LevelCompleteSlowMotion::OnFrame() {
  Managers::PuppetCountManager* now = LevelProgressText::CurrentCounter();
  if (now != _counter.get()) {
    Restore();  // the next level is here
    _counter = now;
    _started = false;
  }
  if (now && now->_hasCompleted && !_started) {
    _started = true;
    _slowing = true;
    _t = 0;
    // Taken before any scaling, since each frame's fixed step is computed from this base and
    // Restore puts it back.
    _baseFixedStep = engine::Time::fixedDeltaTime;
  } else if (_slowing) {
    _t += engine::Time::unscaledDeltaTime;
  }
  if (!_slowing) return;
  const float s = ScaleAt(_t);
  if (s >= 1) {
    Restore();
    return;
  }
  engine::Time::timeScale = s;
  engine::Time::fixedDeltaTime = _baseFixedStep * s;
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::LevelCompleteSlowMotion;
SMK_REGISTER(LevelCompleteSlowMotion, "Torvik.Smackaroo.Scripts.Ui.LevelCompleteSlowMotion") {
  SMK_FIELD(timeScale);
  SMK_FIELD(holdSeconds);
  SMK_FIELD(easeSeconds);
}
