/*
 * Begins a background load of the scene after the active one, keeps it from activating, and
 * releases it only once both level lists have been parsed. OnFirstFrame leaves the load in
 * _asyncOperation, and ChangeTheScene later waits on it or, when it is null, loads the scene
 * directly. Each failure in LoadTheLevel returns before that routine starts, so nothing here then
 * lets the held scene activate.
 */
#include "core/LevelSequenceManager.h"

#include "core/PlayerPrefsHandler.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "core/RateUsCountryConfig.h"

namespace Torvik::Smackaroo::Scripts::Managers {

using Helpers::PlayerPrefsHandler;

namespace {
// Relative to the active scene: with build index 0 active this gives 1, so the order of scenes in
// the build matters.
int NextSceneIndex() { return engine::SceneLoader::ActiveSceneIndex() + 1; }
}  // namespace

void LevelSequenceManager::OnFirstFrame() {
  _asyncOperation = engine::SceneLoader::LoadSceneAsync(NextSceneIndex());
  if (_asyncOperation) _asyncOperation->SetAllowSceneActivation(false);
}

void LevelSequenceManager::LoadTheLevel() {
  // Overrides whatever the scene stored in this registered field, so the resource read is
  // "LevelSequenceData0".
  usingIndex = 0;
  engine::TextAsset* sequence = engine::Resources::LoadText("LevelSequenceData" + std::to_string(usingIndex));
  engine::TextAsset* mature = engine::Resources::LoadText("MatureLevelsData");
  // Each failure keeps the splash (the level flow cannot start) and tells the program so.
  if (!sequence) {
    engine::Log::Error("No Level Data Found---Check Please", this);
    engine::Application::ReportStartupFailure("no level list \"LevelSequenceData" + std::to_string(usingIndex) + "\"");
    return;
  }
  if (!mature) {
    engine::Application::ReportStartupFailure("no level list \"MatureLevelsData\"");
    return;
  }
  if (!levelsData || !matureLevelsData) {
    engine::Log::Error("LevelSequenceManager: the level list assets are not set", this);
    engine::Application::ReportStartupFailure("the splash scene's level list assets are not set");
    return;
  }
  std::string error;
  if (!levelsData->FromJson(sequence->text, &error)) {
    engine::Log::Error("LevelSequenceManager: \"" + sequence->resourceName() + "\": " + error, this);
    engine::Application::ReportStartupFailure("level list \"" + sequence->resourceName() + "\": " + error);
    return;
  }
  // The first list is already filled by now; a failure here leaves it filled but still blocks the
  // scene change.
  if (!matureLevelsData->FromJson(mature->text, &error)) {
    engine::Log::Error("LevelSequenceManager: \"" + mature->resourceName() + "\": " + error, this);
    engine::Application::ReportStartupFailure("level list \"" + mature->resourceName() + "\": " + error);
    return;
  }
  engine::StartRoutine(this, ChangeTheScene());
}

engine::Routine LevelSequenceManager::ChangeTheScene() {
  // Both values are set before the first co_await, so they are in place before this routine lets
  // the game scene activate.
  PlayerPrefsHandler::ShowLootBox = PlayerPrefsHandler::FetchedDataForLootBox;
  PlayerPrefsHandler::RateUsLevel = Helpers::RateUsCountryConfig::GetRateUsLevel();
  if (remainingSplashTime > 0) co_await engine::WaitForSeconds(remainingSplashTime);

  if (!_asyncOperation) {
    if (!engine::SceneLoader::LoadScene(NextSceneIndex()))
      engine::Application::ReportStartupFailure("the game scene (build index " + std::to_string(NextSceneIndex()) +
                                                ") cannot be loaded");
    co_return;
  }
  // Activation is still withheld here, so the wait ends at 0.9 rather than 1; waiting for
  // completion could hang. A failed load is reported instead of being polled forever.
  while (_asyncOperation->progress() < 0.9f) {
    if (_asyncOperation->failed()) {
      engine::Application::ReportStartupFailure("the game scene cannot be loaded: " + _asyncOperation->error());
      co_return;
    }
    co_await engine::NextFrame();
  }
  _asyncOperation->SetAllowSceneActivation(true);
}

}  // namespace Torvik::Smackaroo::Scripts::Managers

using Torvik::Smackaroo::Scripts::Managers::LevelSequenceManager;
SMK_REGISTER(LevelSequenceManager, "Torvik.Smackaroo.Scripts.Managers.LevelSequenceManager") {
  SMK_FIELD(levelsData);
  SMK_FIELD(matureLevelsData);
  SMK_FIELD(usingIndex);
  SMK_FIELD(remainingSplashTime);
  SMK_METHOD(LoadTheLevel);
}
