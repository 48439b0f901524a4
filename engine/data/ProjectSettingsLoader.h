#pragma once
// Reads the project settings file (layers, tags, collision matrix, scene build list) into
// engine::ProjectSettings::Get(). Format in docs/formats.md.
#include <filesystem>
#include <string>

namespace engine {

// Replaces the settings with the file's. On failure the settings keep their previous values,
// false is returned and *error says what is wrong (file and entry).
bool LoadProjectSettings(const std::filesystem::path& file, std::string* error = nullptr);
bool LoadProjectSettingsText(const std::string& text, const std::string& fileLabel, std::string* error = nullptr);

// Loads <Resources::Root()>/../ProjectSettings.json, if the settings were not loaded
// explicitly and that file exists; once per resources folder. Templates and scenes call it
// before they check layers and tags.
void EnsureProjectSettings();
// Forget that settings were loaded (tests switching asset folders).
void ForgetProjectSettings();

}  // namespace engine
