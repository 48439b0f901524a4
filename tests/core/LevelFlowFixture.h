#pragma once
// Shared set-up of the level-flow tests: fixture resources (small level templates A, B, C,
// M1, M2, Simple, each with a StateProbe that records the level states it hears), a volatile
// store, and a game-scene stand-in assembled in code in the order the game scene keeps
// (input manager, overlay camera, then LevelsManager).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DataSO.h"
#include "core/GameEvents.h"
#include "core/InputManager.h"
#include "core/LevelsManager.h"
#include "core/PlayerPrefsHandler.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/store/Store.h"

namespace level_flow_test {

using namespace Torvik::Smackaroo::Scripts;
using Enums::GameState;
using Helpers::PlayerPrefsHandler;
using Helpers::PrefsData;
using Managers::GameEvents;
using Managers::InputManager;
using Managers::LevelsManager;
using ScriptableData::DataSO;

// Records every GameActionEvent it hears while enabled (lives in the fixture templates).
class StateProbe : public engine::Behaviour {
  SMK_CLASS(StateProbe, engine::Behaviour)
 public:
  std::vector<GameState> heard;
  void OnEnabled() override { GameEvents::GameActionEvent.Listen(this, &StateProbe::Hear); }
  void OnDisabled() override { GameEvents::GameActionEvent.Remove(this, &StateProbe::Hear); }
  void Hear(GameState s) { heard.push_back(s); }
};

inline std::string FixtureDir() { return std::string(SMK_SOURCE_DIR) + "/tests/core/fixtures"; }

class LevelFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Get().Reset();
    engine::Store::DeleteAll();
    engine::ForgetProjectSettings();
    engine::Resources::SetRoot(FixtureDir() + "/Resources");
    engine::Time::timeScale = 1;
  }
  void TearDown() override {
    engine::Store::DeleteAll();
    engine::World::Get().Reset();
    engine::Time::timeScale = 1;
  }

  // A game scene stand-in. Activation runs the managers' creation and enabling steps; the
  // first frame sends LevelStart and the level is built.
  LevelsManager* StartGame(std::vector<std::string> sequence, std::vector<std::string> mature = {},
                           bool runFirstFrame = true) {
    levels_ = std::make_unique<DataSO>();
    levels_->data.levelSequenceData = std::move(sequence);
    matureList_ = std::make_unique<DataSO>();
    matureList_->data.levelSequenceData = std::move(mature);

    engine::SceneObject* root = engine::SceneObject::Create("Game");
    root->SetActive(false);
    input = engine::SceneObject::Create("InputManager", root->transform())->AddComponent<InputManager>();
    engine::SceneObject* overlayObject = engine::SceneObject::Create("OverlayCamera", root->transform());
    overlay = overlayObject->AddComponent<engine::Camera>();
    manager = engine::SceneObject::Create("LevelsManager", root->transform())->AddComponent<LevelsManager>();
    manager->levelsData = levels_.get();
    manager->matureLevelsData = matureList_.get();
    manager->inputManager = input;
    manager->overlayCamera = overlay;
    root->SetActive(true);
    if (runFirstFrame) Frame();
    return manager;
  }

  static void Frame() { engine::World::Get().Frame(1.0f / 60); }
  // Runs frames of 1/60 s real time until `seconds` have passed.
  static void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) Frame();
  }

  std::string LevelName() const {
    auto* level = manager->curLevel.get();
    return level ? level->sceneObject()->name() : std::string();
  }
  StateProbe* Probe() const {
    auto* level = manager->curLevel.get();
    return level ? level->sceneObject()->GetComponentInChildren<StateProbe>() : nullptr;
  }

  std::unique_ptr<DataSO> levels_, matureList_;
  InputManager* input = nullptr;
  engine::Camera* overlay = nullptr;
  LevelsManager* manager = nullptr;
};

}  // namespace level_flow_test
