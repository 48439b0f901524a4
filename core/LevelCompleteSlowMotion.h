#pragma once
// The last take-down in slow motion: when the level's last character goes down the game's time
// runs at `timeScale` for `holdSeconds` of real time and then eases back to full speed over
// `easeSeconds`. Physics keeps stepping as often as before, each step shorter (the fixed step
// is scaled with the time), so the slowed bodies move smoothly rather than in jumps.
//
// Visual only: the level flow's completion delays run on real time and keep their length; the
// normal speed is back before the next level is built, and whenever the component is disabled
// or the level it watched goes away.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Torvik::Smackaroo::Scripts::Managers {
class PuppetCountManager;
}

namespace Torvik::Smackaroo::Scripts::Ui {

class LevelCompleteSlowMotion : public engine::Behaviour {
  SMK_CLASS(LevelCompleteSlowMotion, engine::Behaviour)
 public:
  float timeScale = 0.3f;
  float holdSeconds = 0.45f;  // real time at the slowest
  float easeSeconds = 0.35f;  // real time back to full speed

  void OnFrame() override;
  void OnDisabled() override;

  bool slowing() const { return _slowing; }
  // The time scale for `seconds` of real time after the last take-down.
  float ScaleAt(float seconds) const;

 private:
  void Restore();

  engine::Ref<Managers::PuppetCountManager> _counter;
  bool _started = false;
  bool _slowing = false;
  float _t = 0;
  float _baseFixedStep = 0.02f;
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
