/*
 * Implements an on/off control and the group that ties several together. SetIsOn and
 * SetIsOnWithoutNotify both go through Toggle::Set, which checks the group's rule, stores the
 * value, has the group switch the others off, then updates the mark and calls the listeners.
 * Toggles join their group when enabled and leave it when disabled, so the group's list follows
 * what is active. Listeners can run in the middle of these calls and change the list or destroy
 * objects, so the loops work on copies and test each Ref.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace engine {

SMK_REGISTER(Toggle, "Engine.UI.Toggle") {
  // Bound to the member itself, so a write through this field bypasses Set: no group rule, no
  // callback, no tint refresh.
  r.Field<&Toggle::isOn_>("isOn");
  SMK_FIELD(graphic);
  SMK_FIELD(group);
  SMK_FIELD(onValueChanged);
  r.Method("SetIsOn", &Toggle::SetIsOn);
  r.Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

SMK_REGISTER(ToggleGroup, "Engine.UI.ToggleGroup") {
  SMK_FIELD(allowSwitchOff);
  r.Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}

// ------------------------------------------------------------------ Toggle

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
  if (isOn_ == value) return;
  ToggleGroup* g = group.get();
  // Both sides must be active for the group rule to count; otherwise the toggle switches freely on
  // its own.
  bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
  if (!value && grouped && !g->allowSwitchOff && !g->AnyOtherToggleOn(this)) return;  // one must stay on
  // Stored before the group is told, because each toggle being switched off asks AnyOtherToggleOn
  // and must find this one on. With A on and B turning on, B is set first, so A's switch-off is
  // not refused.
  isOn_ = value;
  if (value && grouped) {
    // The others' listeners run first and may close the panel this toggle is on.
    Ref<Toggle> self(this);
    g->NotifyToggleOn(this, notify);
    if (!self) return;
  }
  RefreshTint();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* g) {
  // Leaves the group it actually registered with, since the public group field may have been
  // reassigned in the meantime.
  if (ToggleGroup* old = registeredWith_.get()) old->Unregister(this);
  registeredWith_ = nullptr;
  group = g;
  if (g && isActiveAndEnabled()) {
    registeredWith_ = g;
    g->Register(this);
  }
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnabled() {
  Selectable::OnEnabled();
  if (ToggleGroup* g = group.get()) {
    registeredWith_ = g;
    g->Register(this);
  }
}

void Toggle::OnDisabled() {
  Selectable::OnDisabled();
  if (ToggleGroup* g = registeredWith_.get()) g->Unregister(this);
  registeredWith_ = nullptr;
  if (Graphic* mark = graphic.get()) mark->SetCanvasTint(Color::White());
}

void Toggle::RefreshTint() {
  Selectable::RefreshTint();
  if (Graphic* mark = graphic.get()) {
    Color t = mark->canvasTint();
    // A mark that is also the tint target keeps that tint; only its visibility changes.
    if (mark != TintTarget()) t = Color::White();
    // Starting from white gives the mark its alpha back when the toggle turns on again; while off,
    // alpha 0 makes BuildUIDrawList skip it.
    t.a = isOn_ ? t.a : 0.0f;
    mark->SetCanvasTint(t);
  }
}

// ------------------------------------------------------------------ ToggleGroup

void ToggleGroup::Register(Toggle* t) {
  for (auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.emplace_back(t);
  // Before the group starts, toggles only gather here and OnFirstFrame settles them once.
  // Otherwise a first toggle that is off would be turned on before a later one that is already on
  // had joined.
  if (hasStarted() && isActiveAndEnabled()) EnsureValidState();
}

void ToggleGroup::Unregister(Toggle* t) {
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(), [t](const Ref<Toggle>& r) { return !r || r.get() == t; }),
                 toggles_.end());
}

bool ToggleGroup::AnyTogglesOn() const {
  for (auto& r : toggles_)
    if (Toggle* t = r.get(); t && t->isOn()) return true;
  return false;
}

bool ToggleGroup::AnyOtherToggleOn(const Toggle* self) const {
  for (auto& r : toggles_)
    if (Toggle* t = r.get(); t && t != self && t->isOn()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (Toggle* t = r.get(); t && t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  // Iterates a copy because listeners may register or unregister toggles, and the loop touches no
  // member, so it can finish even if the group is destroyed.
  auto snapshot = toggles_;
  for (auto& r : snapshot) {
    Toggle* t = r.get();
    if (!t || t == on || !t->isOn()) continue;
    if (notify)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool keep = allowSwitchOff;
  // Lifted for the loop, since Set would otherwise refuse to turn off the last toggle that is on.
  allowSwitchOff = true;
  Ref<ToggleGroup> self(this);  // a toggle's listener may destroy the group
  auto snapshot = toggles_;
  for (auto& r : snapshot)
    if (Toggle* t = r.get()) {
      if (notify)
        t->SetIsOn(false);
      else
        t->SetIsOnWithoutNotify(false);
      if (!self) return;
    }
  allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return !r; }), toggles_.end());
  // Listeners run inside these calls and may destroy toggles or the group itself.
  Ref<ToggleGroup> self(this);
  if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) toggles_.front()->SetIsOn(true);
  if (!self) return;
  std::vector<Toggle*> active = ActiveToggles();
  std::vector<Ref<Toggle>> on(active.begin(), active.end());
  // Starts at 1 to keep the earliest joined: with A off, B and C on, the list is B, C and only C
  // is turned off. This also applies when allowSwitchOff is set.
  for (size_t i = 1; i < on.size() && self; ++i)
    if (Toggle* t = on[i].get()) t->SetIsOn(false);
}

void ToggleGroup::OnFirstFrame() { EnsureValidState(); }

void ToggleGroup::OnEnabled() {
  if (hasStarted()) EnsureValidState();
}

}  // namespace engine
