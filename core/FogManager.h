#pragma once
// Scene fog for the levels that carry one: switched on with this manager's colour, mode and
// distances while it is enabled, off when it is disabled (the level is released or destroyed).
//
// Levels overlap for a moment: the next level is built, and its manager enabled, before the
// old level is gone (its destruction runs at the end of the frame). So the fog belongs to the
// most recently enabled manager; disabling one that no longer owns it leaves the fog alone,
// and disabling the owner hands the fog to the manager enabled before it, if any is still
// enabled, or switches it off. Two fog levels in a row therefore keep their fog.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderSettings.h"

namespace Torvik::Smackaroo::Scripts::Managers {

class FogManager : public engine::Behaviour {
  SMK_CLASS(FogManager, engine::Behaviour)
 public:
  engine::Color fogColor{0.5f, 0.5f, 0.5f, 1};
  engine::FogMode fogMode = engine::FogMode::Linear;
  float fogStartDistance = 0;
  float fogEndDistance = 300;

  void OnEnabled() override;
  void OnDisabled() override;

  // Switches the scene fog on with this manager's settings.
  void EnableFog();
  // Switches the scene fog off.
  void DisableFog();

  // The enabled managers, oldest first; the last one owns the fog.
  static const std::vector<engine::Ref<FogManager>>& Enabled();
};

}  // namespace Torvik::Smackaroo::Scripts::Managers
