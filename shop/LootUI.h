#pragma once
// The loot badge: shown on every weapon unlock unless a premium weapon is equipped, hidden on
// every weapon selection.
#include "core/PunchType.h"
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Ui {

class LootUI : public engine::Behaviour {
  SMK_CLASS(LootUI, engine::Behaviour)
 public:
  engine::Ref<engine::SceneObject> alertBtn;

  void OnEnabled() override;
  void OnDisabled() override;
  void PlayUnlockingVfx(Enums::PunchType type);
  void HideAlert(int index, Enums::PunchType type);
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
