#pragma once
// Base of the controls a player presses: buttons, toggles, drop-downs.
//
// A control is interactable when its own flag is on, every panel group above it is
// interactable, and it is active and enabled. While the pointer holds it down its target
// graphic (targetGraphic, or the graphic on its own object) is tinted with pressedColor; a
// control that is not interactable shows disabledColor. Tints multiply the graphic's own
// colour and are refreshed before every draw. A control that is not interactable still takes
// presses (nothing behind it sees them); it just does nothing with them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Graphic;

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  SMK_CLASS(Selectable, Behaviour)
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }
  // targetGraphic, or the first graphic on this object.
  Graphic* TintTarget() const;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnEnabled() override;
  void OnDisabled() override;

  // Sets the target's tint for the current state (and, in derived controls, their marks).
  virtual void RefreshTint();
  static void RefreshAllTints();

 private:
  bool pressed_ = false;
};

}  // namespace engine
