/*
 * Sends pointer clicks and direct Press calls through one interactable check before onClick runs.
 */
#include "engine/ui/Button.h"

namespace engine {

SMK_REGISTER(Button, "Engine.UI.Button") {
  SMK_FIELD(onClick);
  SMK_METHOD(Press);
}

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

}  // namespace engine
