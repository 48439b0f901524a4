#pragma once
// The real game scene (assets/Scenes/Game.scene.json) with the shipped resources, started as the
// splash would leave it: the level list holds the levels given, the store is empty. Used by the
// tests that check the weapon rig as the scene wires it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataSO.h"
#include "core/InputManager.h"
#include "core/LevelsManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/store/Store.h"

namespace input_test {

class GameSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Get().Reset();
    engine::Store::DeleteAll();
    engine::ForgetProjectSettings();
    const std::string assets = SMK_ASSETS_DIR;
    engine::Resources::SetRoot(assets + "/Resources");
    ASSERT_TRUE(engine::LoadProjectSettings(assets + "/ProjectSettings.json"));
    engine::SceneLoader::SetScenesDir(assets + "/Scenes");
    engine::Screen::width = 540;
    engine::Screen::height = 960;
    engine::Time::timeScale = 1;
  }
  void TearDown() override {
    engine::Store::DeleteAll();
    engine::World::Get().Reset();
  }

  // Loads the game scene and runs its first frame (the level is built there).
  void StartGame(std::vector<std::string> levels = {"Level_01"}) {
    using Torvik::Smackaroo::Scripts::ScriptableData::DataSO;
    auto* sequence = engine::Resources::Load<DataSO>("Data/LevelSequence");
    auto* mature = engine::Resources::Load<DataSO>("Data/MatureLevels");
    ASSERT_TRUE(sequence && mature);
    sequence->data.levelSequenceData = std::move(levels);
    mature->data.levelSequenceData.clear();
    ASSERT_TRUE(engine::SceneLoader::LoadSceneNow("Game"));
    Frame();
    manager = Find<Torvik::Smackaroo::Scripts::Managers::LevelsManager>();
    input = Find<Torvik::Smackaroo::Scripts::Managers::InputManager>();
    ASSERT_TRUE(manager && input);
    ASSERT_TRUE(manager->curLevel) << "the level was not built";
  }

  template <class T>
  static T* Find() {
    for (engine::SceneObject* root : engine::World::Get().activeScene()->GetRootObjects())
      if (T* t = root->GetComponentInChildren<T>(true)) return t;
    return nullptr;
  }

  static void Frame() { engine::World::Get().Frame(1.0f / 60); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  Torvik::Smackaroo::Scripts::Managers::LevelsManager* manager = nullptr;
  Torvik::Smackaroo::Scripts::Managers::InputManager* input = nullptr;
};

}  // namespace input_test
