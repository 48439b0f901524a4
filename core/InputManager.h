#pragma once
// Knows every weapon controller and keeps exactly one active: the equipped weapon's.
//
// Each controller sits on its own scene object; every one of them starts inactive in the game
// scene and SelectPunchEvent switches the equipped one on (the previous one off). A weapon
// without a controller in allControllers leaves none active. At LevelDone every controller is
// moved out of the level (the level flow parents the active one's pivot to the level camera),
// so none is destroyed with it.
//
// It must be enabled before LevelsManager in the game scene so that its SelectPunchEvent
// handler runs first and the level flow places the pivot of the controller that has just
// been activated.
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

  // Handler of SelectPunchEvent: the current controller's object is switched off and taken out
  // of its parent (keeping its world placement); the first controller of that weapon becomes
  // current and is switched on. No match: the switched-off one stays current.
  void SetTheActiveController(int index, Enums::PunchType type);
  // Handler of GameActionEvent: at LevelDone every controller leaves the level.
  void ResetThePunchPosition(Enums::GameState state);
  // The active controller's reach and aiming camera.
  void SetDistanceOffset(float offset);
  void SetAimingCameraForController(engine::Camera* cam);
  // The current controller (possibly switched off when the last selection found none), or null.
  ControllerBase* GetActiveController() const { return _curController.get(); }
};

}  // namespace Torvik::Smackaroo::Scripts::Managers
