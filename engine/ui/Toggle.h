#pragma once
// A toggle: an on/off control whose mark (`graphic`) shows while it is on.
//
// A click flips it. Setting isOn from code (SetIsOn) fires onValueChanged synchronously,
// before SetIsOn returns, whenever the value changes; SetIsOnWithoutNotify changes it
// silently. Writing the registered field (templates) fires nothing.
//
// In an active toggle group without allowSwitchOff exactly one toggle stays on: turning one
// on turns the others off (their listeners fire first, then this one's), and turning off the
// only toggle that is on is refused (nothing changes, nothing fires). When the group starts,
// and when a toggle joins a started group, it turns its first toggle on if none is, and turns
// all but the first off if several are.
#include <vector>

#include "engine/data/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  SMK_CLASS(Toggle, Selectable)
 public:
  Ref<Graphic> graphic;
  Ref<ToggleGroup> group;
  BoolCallbackList onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  // Moves the toggle to another group (null: none) at once.
  void SetGroup(ToggleGroup* g);

  void OnPointerClick(const PointerEventData& e) override;
  void OnEnabled() override;
  void OnDisabled() override;
  void RefreshTint() override;

 private:
  void Set(bool value, bool notify);
  bool isOn_ = false;
  Ref<ToggleGroup> registeredWith_;
};

class ToggleGroup : public Behaviour {
  SMK_CLASS(ToggleGroup, Behaviour)
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  // Toggles of the group that are on, in the order they joined.
  std::vector<Toggle*> ActiveToggles() const;
  const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }
  void SetAllTogglesOff(bool notify = true);

  // Engine-internal (toggles call these).
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void NotifyToggleOn(Toggle* t, bool notify);
  bool AnyOtherToggleOn(const Toggle* t) const;
  void EnsureValidState();

  void OnFirstFrame() override;
  void OnEnabled() override;

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
