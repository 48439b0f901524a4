/*
 * This accepts presses and releases for a weapon without doing anything to the scene, and passes
 * the enabling steps to ControllerBase for some weapon types only.
 */
#include "weapons/PlaceholderController.h"

#include "engine/core/Log.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

using Enums::PunchType;

bool PlaceholderController::KeepsBaseEnabling(PunchType type) {
  switch (type) {
    case PunchType::Simple:
    case PunchType::Arrow:
    case PunchType::Slingshot:
    case PunchType::Knife:
    case PunchType::Canon:
      return true;
    // A PunchType added later lands here and skips the base steps until it is listed above.
    default:
      return false;
  }
}

void PlaceholderController::OnEnabled() {
  if (KeepsBaseEnabling(controllerType)) ControllerBase::OnEnabled();
}

void PlaceholderController::OnDisabled() {
  // Tests the same type as OnEnabled, so controllerType must not change while enabled, or the base
  // steps would run unpaired.
  if (KeepsBaseEnabling(controllerType)) ControllerBase::OnDisabled();
}

void PlaceholderController::HoldInput() {
  // The flag belongs to the instance and is not reset, so later presses stay quiet.
  if (!_warned) {
    _warned = true;
    engine::Log::Warning("PlaceholderController: the " + engine::EnumName(controllerType) +
                             " weapon has no controller of its own yet; it does nothing",
                         this);
  }
  IsMouseDown = true;
}

void PlaceholderController::ReleaseInput() { IsMouseDown = false; }

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers

using Torvik::Smackaroo::Scripts::Systems::Controllers::PlaceholderController;
SMK_REGISTER(PlaceholderController, "Torvik.Smackaroo.Scripts.Systems.Controllers.PlaceholderController") {}
