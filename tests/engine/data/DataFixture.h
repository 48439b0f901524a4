/*
 * Gives the data tests a common base that resets the world and project settings around each test
 * and points resource and scene loading at the fixture folder.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"

namespace datatest {

inline std::filesystem::path Fixtures() { return std::filesystem::path(SMK_SOURCE_DIR) / "tests/engine/data/fixtures"; }

// Every test starts from an empty world reading the fixture folder.
class DataTest : public ::testing::Test {
 protected:
  // A derived fixture with its own SetUp must call this one first, since it resets the world that
  // later steps add to.
  void SetUp() override {
    engine::World::Get().Reset();
    engine::ProjectSettings::Get().ResetToDefaults();
    engine::ForgetProjectSettings();
    engine::Resources::SetRoot(Fixtures() / "Resources");
    engine::SceneLoader::SetScenesDir(Fixtures() / "Scenes");
  }
  // The resource root and scenes folder are not put back; the next SetUp sets them again.
  void TearDown() override {
    engine::World::Get().Reset();
    engine::ProjectSettings::Get().ResetToDefaults();
    engine::ForgetProjectSettings();
  }
};

}  // namespace datatest
