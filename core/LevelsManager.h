#pragma once
// The game scene's level flow: builds the current level of the sequence from its template,
// places the weapon pivot and the cameras for it, and moves on when the level is complete.
//
// Level lists: `levelsData` is the sequence (level names in order), `matureLevelsData` the
// names that are played only while the stored IsMatureLevels is 1. The level named N is the
// template "NewLevels/" + N, rooted in a LevelComponent.
//
// Events: SpawnTheLevel handles GameActionEvent (normal mode only) and SetPunchPivot handles
// SelectPunchEvent; they are registered when enabled and removed when destroyed. In the game
// scene LevelsManager must come after InputManager (SelectPunchEvent: the controller switch
// first) and after the unlock managers (GameActionEvent(LevelComplete): their level check
// before this handler raises the level count).
//
// The level count and index are stored after every state change, so a restart or a relaunch
// resumes at the same level. A level that cannot be built (its template missing or damaged, a
// list entry naming no level) is reported in one error line and skipped like a mature level
// while those are off: the next level is built and its index stored, uncounted.
#include <string>

#include "core/DataSO.h"
#include "core/GameState.h"
#include "core/InputManager.h"
#include "core/LevelComponent.h"
#include "core/PunchType.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

namespace Torvik::Smackaroo::Scripts::Managers {

class LevelsManager : public engine::Behaviour {
  SMK_CLASS(LevelsManager, engine::Behaviour)
 public:
  using LevelComponent = Components::LevelComponent;
  using DataSO = ScriptableData::DataSO;

  static inline const std::string LevelsPath = "NewLevels/";

  bool isTesting = false;     // level-designer mode: play the level already placed in the scene
  int levelIndexToUse = 0;    // sequence index in level-designer mode
  engine::Ref<DataSO> levelsData;
  engine::Ref<DataSO> matureLevelsData;
  engine::Ref<engine::Transform> punchPivot;
  engine::Ref<InputManager> inputManager;
  engine::Ref<engine::Camera> overlayCamera;
  engine::Ref<engine::Text> levelCountText;
  int totalLevels = 0;        // sequence length when the level list is missing or empty
  engine::Ref<LevelComponent> curLevel;
  int _curLevelIndex = 0;

  void OnCreated() override;
  void OnEnabled() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  // Handler of GameActionEvent.
  void SpawnTheLevel(Enums::GameState state);
  // Handler of SelectPunchEvent.
  void SetPunchPivot(int index, Enums::PunchType type);
  void AdjustThePunchPivot();
  void RespawnALevel();
  void GoForNextLevel();
  bool IsToSpawnLevel() const;
  LevelComponent* SpawnLevelPrefab(const LevelComponent* levelTemplate);
  // Steps back one level (never below the first), saves the index and rebuilds.
  void ReplayPreviousLevel();

  int WrapLevelIndex(int index) const;
  int LevelSequenceCount() const;
  // Name of the level at the current index, empty when there is none.
  std::string CurrentLevelName() const;

 private:
  void RespawnLevelSkipping(int skipped, bool anyUnbuildable);
  // Builds the level `name` as curLevel; false, with `why`, when it cannot be built.
  bool BuildCurrentLevel(const std::string& name, std::string& why);
  void SetLevelText();
  void FitCamerasToLevel();
  bool registered_ = false;
};

}  // namespace Torvik::Smackaroo::Scripts::Managers
