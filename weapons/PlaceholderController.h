#pragma once
// Stand-in controller for a weapon whose own controller is not written yet (every PunchType
// but Simple). It lets the weapon be selected and switched like any other: InputManager finds
// it, the level flow places its pivot, and a kill shakes it exactly when the real controller
// will (the arrow, slingshot, knife and cannon keep the base enabling step; the web shooter,
// whip, magic wand, freezer and acid hand replace it and never shake). A hold and a release
// only track IsMouseDown; the first hold logs once that the weapon does nothing yet.
#include "core/ControllerBase.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class PlaceholderController : public ControllerBase {
  SMK_CLASS(PlaceholderController, ControllerBase)
 public:
  // Whether the real controller of `type` keeps the base enabling and disabling steps (and so
  // shakes on kills).
  static bool KeepsBaseEnabling(Enums::PunchType type);

  void OnEnabled() override;
  void OnDisabled() override;
  void HoldInput() override;
  void ReleaseInput() override;

 private:
  bool _warned = false;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
