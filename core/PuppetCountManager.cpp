/*
 * Turns a stream of kill events into a single level completion. HitReceive drives CountPuppets,
 * which counts up to the level's total, then queues the win sound, raises the rate-us event if it
 * is due and hands over to StartLevelCompleteFlow. That either shows the completion panel at once
 * or falls back to the timers of RunNormalFlow. The timers sit in one list shared by all
 * instances, which a scene unload or world reset empties.
 */
#include "core/PuppetCountManager.h"

#include <vector>

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "core/LevelFlowEvents.h"
#include "core/PlayerPrefsHandler.h"
#include "core/PrefsData.h"
#include "engine/core/World.h"
#include "engine/routines/Timers.h"

namespace Torvik::Smackaroo::Scripts::Managers {

using Helpers::PlayerPrefsHandler;
using Helpers::PrefsData;

namespace {
// Timers started for the current scene; cancelled when it is unloaded.
std::vector<engine::TimerHandle>& SceneTimers() {
  // Built on first use, so the list exists whenever a timer or a hook asks for it.
  static std::vector<engine::TimerHandle> timers;
  return timers;
}

void After(float seconds, std::function<void()> fn) {
  auto& timers = SceneTimers();
  // Handles no longer pending are dropped before each insertion, so the list stays as short as the
  // timers still waiting.
  std::erase_if(timers, [](engine::TimerHandle h) { return !engine::Timers::IsPending(h); });
  timers.push_back(engine::Timers::After(seconds, std::move(fn), true));
}

void CancelSceneTimers() {
  for (engine::TimerHandle h : SceneTimers()) engine::Timers::Cancel(h);
  SceneTimers().clear();
}

// These initialisers run for their side effect, at static initialisation; the returned ints are
// not used.
[[maybe_unused]] const int kUnloadHook = engine::World::Get().AddSceneUnloadHook(&CancelSceneTimers);
[[maybe_unused]] const int kResetHook = engine::World::Get().AddResetHook(&CancelSceneTimers);
}  // namespace

int PuppetCountManager::PendingCompletionTimers() {
  int n = 0;
  for (engine::TimerHandle h : SceneTimers())
    if (engine::Timers::IsPending(h)) ++n;
  return n;
}

void PuppetCountManager::OnEnabled() { GameEvents::HitReceive.Listen(this, &PuppetCountManager::CountPuppets); }

void PuppetCountManager::OnDisabled() { GameEvents::HitReceive.Remove(this, &PuppetCountManager::CountPuppets); }

void PuppetCountManager::CountPuppets(engine::Transform*) {
  ++_puppetsKilled;
  if (_puppetsKilled < totalPuppetsInThisLevel || _hasCompleted) return;
  // Set before the callbacks and events below: a further kill, even one reported from inside them,
  // still raises the count but cannot complete the level twice.
  _hasCompleted = true;
  // The delays all count from this moment, not from one another: in the slower set LevelDone comes
  // at 0.75 s and LevelComplete at 1.5 s, so 0.75 s apart.
  if (PlayerPrefsHandler::ToUseFasterLoading) {
    _winningSoundDelay = 0.15f;
    _levelDoneDelay = 0.5f;
    _levelCompleteDelay = 0.75f;
  } else {
    _winningSoundDelay = 0.25f;
    _levelDoneDelay = 0.75f;
    _levelCompleteDelay = 1.5f;
  }
  if (hasActionOnCompletion) actionToTakeAfterCompletion.Invoke();

  After(_winningSoundDelay, [] {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("Win");
  });

  // Checked before the level flow counts this level: the level whose count is the rate-us
  // level opens the panel as it is completed.
  if (PlayerPrefsHandler::RateUsLevel == static_cast<int64_t>(PrefsData::GetLevelCount.Get())) {
    LevelFlowEvents::RateUsLevelCompleted.Send();
  }
  StartLevelCompleteFlow();
}

void PuppetCountManager::StartLevelCompleteFlow() {
  if (PlayerPrefsHandler::IsToShowNextButtonOnLevelComplete && PrefsData::IsOrganicUser == 1 &&
      LevelFlowEvents::IsInterstitialReady()) {
    GameEvents::ShowLevelComplete.Send();
    // Leaving here keeps both timers of RunNormalFlow unstarted; otherwise LevelComplete would
    // come from the timer as well as from the panel's button.
    return;
  }
  RunNormalFlow();
}

void PuppetCountManager::RunNormalFlow() {
  After(_levelDoneDelay, [] { GameEvents::GameActionEvent.Send(Enums::GameState::LevelDone); });
  After(_levelCompleteDelay, [] { GameEvents::GameActionEvent.Send(Enums::GameState::LevelComplete); });
}

}  // namespace Torvik::Smackaroo::Scripts::Managers

using Torvik::Smackaroo::Scripts::Managers::PuppetCountManager;
SMK_REGISTER(PuppetCountManager, "Torvik.Smackaroo.Scripts.Managers.PuppetCountManager") {
  SMK_FIELD(totalPuppetsInThisLevel);
  SMK_FIELD(hasActionOnCompletion);
  SMK_FIELD(actionToTakeAfterCompletion);
  r.Method("CountPuppets", &PuppetCountManager::CountPuppets);
  SMK_METHOD(StartLevelCompleteFlow);
  SMK_METHOD(RunNormalFlow);
}
