#pragma once
// The splash screen's loading bar: fills as the game scene loads in the background. The fill
// follows the load's own progress (0 .. 0.9 while parsing, then activation), moving towards it
// smoothly but never ahead of it.
#include "engine/ui/Image.h"

namespace Torvik::Smackaroo::Scripts::Managers {
class LevelSequenceManager;
}

namespace Torvik::Smackaroo::Scripts::Ui {

class SplashLoadingBar : public engine::Behaviour {
  SMK_CLASS(SplashLoadingBar, engine::Behaviour)
 public:
  engine::Ref<Managers::LevelSequenceManager> sequence;
  engine::Ref<engine::Image> fill;  // a Filled image
  float speed = 6;                  // fill per second while catching up

  void OnFrame() override;
  float shown() const { return _shown; }

 private:
  float _shown = 0;
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
