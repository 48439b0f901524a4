#pragma once
// Hands out the weapons one by one as levels complete: when a level completes at exactly the
// unlock level of the weapon at the stored sequence position (GetCurPunchSpawningIndex), it
// sends UnlockPunchEvent and moves the position on. A premium weapon at the position stops the
// sequence for good. Its handler must run before the level flow counts the level.
#include <vector>

#include "core/GameState.h"
#include "core/PunchScriptable.h"
#include "engine/core/Component.h"

namespace Torvik::Smackaroo::Scripts::Managers {

class PunchUnlockingManager : public engine::Behaviour {
  SMK_CLASS(PunchUnlockingManager, engine::Behaviour)
 public:
  std::vector<engine::Ref<ScriptableData::PunchScriptable>> punchesData;

  void OnEnabled() override;
  void OnDisabled() override;
  void CheckForPunchUnlocking(Enums::GameState state);
};

}  // namespace Torvik::Smackaroo::Scripts::Managers
