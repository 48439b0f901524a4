#include "core/LevelSequenceManager.h"

#include "core/PlayerPrefsHandler.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "menus/RateUsCountryConfig.h"

namespace Torvik::Smackaroo::Scripts::Managers {

using Helpers::PlayerPrefsHandler;

namespace {
int NextSceneIndex() { return engine::SceneLoader::ActiveSceneIndex() + 1; }
}  // namespace

void LevelSequenceManager::OnFirstFrame() {
  _asyncOperation = engine::SceneLoader::LoadSceneAsync(NextSceneIndex());
  if (_asyncOperation) _asyncOperation->SetAllowSceneActivation(false);
}

void LevelSequenceManager::LoadTheLevel() {
  usingIndex = 0;
  engine::TextAsset* sequence = engine::Resources::LoadText("LevelSequenceData" + std::to_string(usingIndex));
  engine::TextAsset* mature = engine::Resources::LoadText("MatureLevelsData");
  if (!sequence) {
    engine::Log::Error("No Level Data Found---Check Please", this);
    return;
  }
  if (!mature) return;
  if (!levelsData || !matureLevelsData) {
    engine::Log::Error("LevelSequenceManager: the level list assets are not set", this);
    return;
  }
  std::string error;
  if (!levelsData->FromJson(sequence->text, &error)) {
    engine::Log::Error("LevelSequenceManager: \"" + sequence->resourceName() + "\": " + error, this);
    return;
  }
  if (!matureLevelsData->FromJson(mature->text, &error)) {
    engine::Log::Error("LevelSequenceManager: \"" + mature->resourceName() + "\": " + error, this);
    return;
  }
  engine::StartRoutine(this, ChangeTheScene());
}

engine::Routine LevelSequenceManager::ChangeTheScene() {
  PlayerPrefsHandler::ShowLootBox = PlayerPrefsHandler::FetchedDataForLootBox;
  PlayerPrefsHandler::RateUsLevel = Helpers::RateUsCountryConfig::GetRateUsLevel();
  if (remainingSplashTime > 0) co_await engine::WaitForSeconds(remainingSplashTime);

  if (!_asyncOperation) {
    engine::SceneLoader::LoadScene(NextSceneIndex());
    co_return;
  }
  while (_asyncOperation->progress() < 0.9f) co_await engine::NextFrame();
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
