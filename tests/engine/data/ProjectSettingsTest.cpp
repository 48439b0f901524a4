/*
 * Loads project settings and checks the layers, tags, scenes and collision rules they define. The
 * first test reads the game's real settings file, so renaming a layer or tag there breaks it; the
 * second feeds in small faulty texts. Loading is all or nothing: on failure the current settings
 * stay as they were and the error starts with the file's name.
 */
#include "engine/data/ProjectSettingsLoader.h"

#include <gtest/gtest.h>

#include "DataFixture.h"

using namespace engine;

namespace {

using ProjectSettingsTest = datatest::DataTest;

TEST_F(ProjectSettingsTest, TheGamesSettingsDefineEveryNameTheCodeUses) {
  std::string error;
  ASSERT_TRUE(LoadProjectSettings(std::filesystem::path(SMK_ASSETS_DIR) / "ProjectSettings.json", &error)) << error;
  const ProjectSettings& s = ProjectSettings::Get();
  EXPECT_EQ(s.NameToLayer("Default"), 0);
  EXPECT_EQ(s.NameToLayer("TransparentFX"), 1);
  EXPECT_EQ(s.NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(s.NameToLayer("Water"), 4);
  EXPECT_EQ(s.NameToLayer("UI"), 5);
  EXPECT_EQ(s.LayerToName(11), "Weapon");  // the overlay camera's layer
  for (const char* layer : {"ActiveRagdoll", "AimLayer", "Boundry", "Props", "Ragdoll"})
    EXPECT_GE(s.NameToLayer(layer), 0) << layer;
  for (const char* tag : {"Untagged", "MainCamera", "Ground", "Puppet"}) EXPECT_TRUE(s.HasTag(tag)) << tag;
  EXPECT_EQ(s.scenes, (std::vector<std::string>{"_Splash", "Game"}));
  int ragdoll = s.NameToLayer("Ragdoll");
  // Collision is looked up by a pair of layer numbers, and a layer may be barred from colliding
  // with itself.
  EXPECT_FALSE(s.Collides(ragdoll, ragdoll));
  EXPECT_TRUE(s.Collides(s.NameToLayer("ActiveRagdoll"), s.NameToLayer("Default")));
}

TEST_F(ProjectSettingsTest, ABadFileChangesNothingAndSaysWhy) {
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {"[", "bad JSON"},
      {R"({"layerz": []})", "layerz: unknown key"},
      {R"({"layers": ["Default", "Default"]})", "duplicate layer name"},
      {R"({"noCollision": [["Default", "Nowhere"]]})", "noCollision[0]: no layer \"Nowhere\""},
      {R"({"scenes": ["A", "A"]})", "listed twice"},
      {R"({"tags": [""]})", "tags[0]"},
  };
  // Put into the live settings as a witness: if a failed load had reset or replaced them, the tag
  // would be gone.
  ProjectSettings::Get().tags.push_back("Marker");
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(LoadProjectSettingsText(c.text, "settings.json", &error)) << c.text;
    EXPECT_NE(error.find("settings.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.text << " -> " << error;
    EXPECT_TRUE(ProjectSettings::Get().HasTag("Marker"));
  }
}

}  // namespace
