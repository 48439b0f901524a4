#pragma once
// The splash scene's manager: loads the game scene in the background while the splash shows,
// fills the two level lists from their text resources, fixes the tunables the splash owns and
// lets the game scene activate after a short wait.
//
// LoadTheLevel is started by the splash scene itself (a SceneStartEvent bound to it). When
// "LevelSequenceData0" is missing it logs "No Level Data Found---Check Please" and the splash
// stays; a missing or unreadable "MatureLevelsData" stops the splash likewise.
#include <memory>

#include "core/DataSO.h"
#include "engine/data/SceneLoader.h"
#include "engine/routines/Routine.h"

namespace Torvik::Smackaroo::Scripts::Managers {

class LevelSequenceManager : public engine::Behaviour {
  SMK_CLASS(LevelSequenceManager, engine::Behaviour)
 public:
  engine::Ref<ScriptableData::DataSO> levelsData;
  engine::Ref<ScriptableData::DataSO> matureLevelsData;
  int usingIndex = 0;              // sequence number of the level list
  float remainingSplashTime = 0.15f;

  void OnFirstFrame() override;
  // Fills the level lists and starts the scene change.
  void LoadTheLevel();

  const std::shared_ptr<engine::SceneLoadOperation>& pendingLoad() const { return _asyncOperation; }

 private:
  engine::Routine ChangeTheScene();
  std::shared_ptr<engine::SceneLoadOperation> _asyncOperation;
};

}  // namespace Torvik::Smackaroo::Scripts::Managers
