#pragma once
// A button: a click (press and release over it) runs onClick while it is interactable.
// onClick holds the calls a template binds and the listeners code adds (CallbackList).
#include "engine/data/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  SMK_CLASS(Button, Selectable)
 public:
  CallbackList onClick;

  // What a click does: runs onClick when interactable (automation and tests call it too).
  void Press();
  void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
