/*
 * Tracks whether a control is held down and turns that, together with its interactable state, into
 * a tint on a graphic. Enabled controls sit in a shared registry, filled and emptied by OnEnabled
 * and OnDisabled. RefreshAllTints walks it, so a change that reaches no handler here, such as a
 * panel group switching off, still shows.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Scratch.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace engine {

SMK_REGISTER(Selectable, "Engine.UI.Selectable") {
  SMK_FIELD(interactable);
  SMK_FIELD(targetGraphic);
  SMK_FIELD(normalColor);
  SMK_FIELD(pressedColor);
  SMK_FIELD(disabledColor);
}

namespace {
std::vector<Ref<Selectable>>& Registry() {
  static std::vector<Ref<Selectable>> r;
  return r;
}
}  // namespace

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::Resolve(sceneObject()).interactable;
}

Graphic* Selectable::TintTarget() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return sceneObject() ? sceneObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  RefreshTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  // Cleared without asking IsInteractable, so a control made non-interactable while held does not
  // stay pressed.
  pressed_ = false;
  RefreshTint();
}

void Selectable::OnEnabled() {
  ui_detail::EnsureSystems();
  Registry().emplace_back(this);
  RefreshTint();
}

void Selectable::OnDisabled() {
  pressed_ = false;
  auto& reg = Registry();
  // References that have become null are swept out along with this one.
  reg.erase(std::remove_if(reg.begin(), reg.end(), [this](const Ref<Selectable>& r) { return !r || r.get() == this; }),
            reg.end());
  // White leaves the graphic's own colour unchanged, as tints multiply.
  if (Graphic* g = TintTarget()) g->SetCanvasTint(Color::White());
}

void Selectable::RefreshTint() {
  Graphic* g = TintTarget();
  if (!g) return;
  if (!IsInteractable())
    g->SetCanvasTint(disabledColor);
  else if (pressed_)
    g->SetCanvasTint(pressedColor);
  else
    g->SetCanvasTint(normalColor);
}

void Selectable::RefreshAllTints() {
  // A copy: a tint may switch selectables on or off.
  static Scratch<Ref<Selectable>> kept;
  ScratchLease<Ref<Selectable>> snapshot(kept);
  snapshot->assign(Registry().begin(), Registry().end());
  for (auto& r : *snapshot)
    if (Selectable* s = r.get()) s->RefreshTint();
}

}  // namespace engine
