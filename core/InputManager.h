#pragma once
// Knows every weapon controller and keeps exactly one active: the equipped weapon's.
//
// First cut: switching controllers on SelectPunchEvent and detaching them at LevelDone, which
// the level flow depends on. It must come before LevelsManager in the game scene so that its
// SelectPunchEvent handler runs first and the level flow places the pivot of the controller
// that has just been activated.
#include <vector>

#include "core/ControllerBase.h"
#include "core/GameState.h"

namespace Torvik::Smackaroo::Scripts::Managers {

class InputManager : public engine::Behaviour {
  SMK_CLASS(InputManager, engine::Behaviour)
 public:
  using ControllerBase = Systems::Controllers::ControllerBase;

  std::vector<engine::Ref<ControllerBase>> allControllers;
  engine::Ref<ControllerBase> _curController;

  void OnEnabled() override;
  void OnDisabled() override;

  // Handler of SelectPunchEvent.
  void SetTheActiveController(int index, Enums::PunchType type);
  // Handler of GameActionEvent: at LevelDone every controller leaves the level.
  void ResetThePunchPosition(Enums::GameState state);
  void SetDistanceOffset(float offset);
  void SetAimingCameraForController(engine::Camera* cam);
  ControllerBase* GetActiveController() const { return _curController.get(); }
};

}  // namespace Torvik::Smackaroo::Scripts::Managers
