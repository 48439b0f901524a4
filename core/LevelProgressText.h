#pragma once
// The current level's own progress beside the running kill total: "2 / 5" characters down.
// Follows the level's PuppetCountManager every frame (levels are rebuilt, so it looks the
// counter up again when the one it knew is gone).
#include "engine/ui/Text.h"

namespace Torvik::Smackaroo::Scripts::Managers {
class PuppetCountManager;
}

namespace Torvik::Smackaroo::Scripts::Ui {

class LevelProgressText : public engine::Behaviour {
  SMK_CLASS(LevelProgressText, engine::Behaviour)
 public:
  engine::Ref<engine::Text> progressText;  // its own object's text when unset

  void OnFrame() override;

  // The counter of the level the level flow is playing (on the level's root), when enabled;
  // none when no level is shown.
  static Managers::PuppetCountManager* CurrentCounter();

 private:
  std::string _shown;
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
