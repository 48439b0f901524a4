/*
 * Follows two game events while enabled: a weapon selection swaps the active controller, and the
 * end of a level detaches them all. The remaining setters forward to whichever controller is
 * current and do nothing when there is none.
 */
#include "core/InputManager.h"

#include "core/GameEvents.h"

namespace Torvik::Smackaroo::Scripts::Managers {

void InputManager::OnEnabled() {
  GameEvents::SelectPunchEvent.Listen(this, &InputManager::SetTheActiveController);
  GameEvents::GameActionEvent.Listen(this, &InputManager::ResetThePunchPosition);
}

void InputManager::OnDisabled() {
  GameEvents::SelectPunchEvent.Remove(this, &InputManager::SetTheActiveController);
  GameEvents::GameActionEvent.Remove(this, &InputManager::ResetThePunchPosition);
}

void InputManager::SetTheActiveController(int, Enums::PunchType type) {
  // The old controller is switched off before the search, so selecting the same weapon again turns
  // its object off and back on.
  if (ControllerBase* cur = _curController.get()) {
    cur->sceneObject()->SetActive(false);
    cur->transform()->SetParent(nullptr, true);
  }
  for (auto& c : allControllers) {
    if (c && c->controllerType == type) {
      _curController = c;
      c->sceneObject()->SetActive(true);
      return;
    }
  }
}

void InputManager::ResetThePunchPosition(Enums::GameState state) {
  if (state != Enums::GameState::LevelDone) return;
  for (auto& c : allControllers)
    if (c) c->transform()->SetParent(nullptr, true);
}

void InputManager::SetDistanceOffset(float offset) {
  // Reaches only the controller current at this moment; a later selection does not carry the value
  // over to the next one.
  if (_curController) _curController->distanceOffset = offset;
}

void InputManager::SetAimingCameraForController(engine::Camera* cam) {
  if (_curController) _curController->SetAimingCamera(cam);
}

}  // namespace Torvik::Smackaroo::Scripts::Managers

using Torvik::Smackaroo::Scripts::Managers::InputManager;
SMK_REGISTER(InputManager, "Torvik.Smackaroo.Scripts.Managers.InputManager") {
  SMK_FIELD(allControllers);
  SMK_FIELD(_curController);
}
