#pragma once
// The play area: an invisible full-screen UI surface behind the buttons. It needs a graphic
// that takes touches on the same object (an Image with alpha 0 and raycastTarget on).
//
// IsHeldDown is true from the pointer going down on this surface until that press ends.
// The UI routes a press to the top-most element under the pointer, so a press that starts on
// a button never reaches the play area and never sets it, wherever the finger is lifted.
#include "engine/ui/EventSystem.h"

namespace Torvik::Smackaroo::Scripts::Components {

class InputHandling : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
  SMK_CLASS(InputHandling, engine::Behaviour)
 public:
  bool IsHeldDown() const { return _isHeldDown; }

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  // A surface that is switched off mid-press cannot hear the release: forget the press.
  void OnDisabled() override { _isHeldDown = false; }

 private:
  bool _isHeldDown = false;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
