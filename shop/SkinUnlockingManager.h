#pragma once
// Hands out the skins one by one as levels complete, like PunchUnlockingManager does the
// weapons (GetCurSkinSpawningIndex, UnlockSkinEvent; no premium stop). Its handler must run
// before the level flow counts the level. `Instance` is the manager created last.
#include <vector>

#include "characters/SkinsData.h"
#include "core/GameState.h"
#include "engine/core/Component.h"

namespace Torvik::Smackaroo::Scripts::Managers {

class SkinUnlockingManager : public engine::Behaviour {
  SMK_CLASS(SkinUnlockingManager, engine::Behaviour)
 public:
  std::vector<engine::Ref<ScriptableData::SkinsData>> skinsData;

  static inline engine::Ref<SkinUnlockingManager> Instance;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void CheckForSkinsUnlocking(Enums::GameState state);
};

}  // namespace Torvik::Smackaroo::Scripts::Managers
