#pragma once
// Counts the characters taken down in its level and, at the last one, runs the level's
// completion: the "Win" sound, the rate-us check and one of two completion flows.
//
// Normal flow: two timers started together send GameActionEvent(LevelDone) and then
// GameActionEvent(LevelComplete). Next-button flow (tunable switch, organic user, interstitial
// ready): ShowLevelComplete, and the panel's Next button sends LevelComplete.
//
// Every delay runs on real time, so a time scale of 0 does not hold the level back. The timers
// hold nothing of the level (it may be destroyed before they fire); they end with the scene
// that started them, so a reload during the delays does not complete a level of the new scene.
#include "core/GameState.h"
#include "engine/core/Transform.h"
#include "engine/data/CallbackList.h"

namespace Torvik::Smackaroo::Scripts::Managers {

class PuppetCountManager : public engine::Behaviour {
  SMK_CLASS(PuppetCountManager, engine::Behaviour)
 public:
  int totalPuppetsInThisLevel = 0;
  bool hasActionOnCompletion = false;
  engine::CallbackList actionToTakeAfterCompletion;

  float _winningSoundDelay = 0;
  float _levelDoneDelay = 0;
  float _levelCompleteDelay = 0;
  int _puppetsKilled = 0;
  bool _hasCompleted = false;

  void OnEnabled() override;
  void OnDisabled() override;

  // Handler of HitReceive.
  void CountPuppets(engine::Transform* killed);
  void StartLevelCompleteFlow();
  void RunNormalFlow();

  // Completion timers still waiting (diagnostics and tests).
  static int PendingCompletionTimers();
};

}  // namespace Torvik::Smackaroo::Scripts::Managers
