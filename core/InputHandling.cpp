#include "core/InputHandling.h"

namespace Torvik::Smackaroo::Scripts::Components {

void InputHandling::OnPointerDown(const engine::PointerEventData&) { _isHeldDown = true; }

void InputHandling::OnPointerUp(const engine::PointerEventData&) { _isHeldDown = false; }

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::InputHandling;
// Nothing to configure: the press state is run-time only.
SMK_REGISTER(InputHandling, "Torvik.Smackaroo.Scripts.Components.InputHandling") {}
