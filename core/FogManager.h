#pragma once
// Scene fog for the levels that carry one: switched on with this manager's colour, mode and
// distances while it is enabled, off when it is disabled (the level is released or destroyed).
//
// The level flow switches the old level off before it builds the next one, so the old
// manager's disabling step has run before the new one is enabled, and two fog levels in a row
// each show their own fog. Should several managers be enabled at once all the same (two in one
// scene), the fog belongs to the most recently enabled one: disabling one that does not own it
// leaves the fog alone, and disabling the owner hands the fog to the newest manager still
// enabled, or switches it off.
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
