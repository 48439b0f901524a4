// Loads every template, scene and data asset under an assets folder and reports each problem
// with its file and object path. Exit status 1 when anything is wrong, 0 when all is well.
//
//   validate_templates [assets-dir]      (default: the source tree's assets/)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Checks.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/data/Document.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/ResourcesInternal.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The size test comes first because the subtraction is unsigned and would wrap for a string
// shorter than the suffix.
bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "NewLevels/Level_01.template.json" -> "NewLevels/Level_01"
std::string ResourceName(const fs::path& root, const fs::path& file, const std::string& ext) {
  // Cuts off the extension by length alone, so the file must already end in ext, as the results of
  // FilesEndingIn do.
  std::string rel = fs::relative(file, root).generic_string();
  return rel.substr(0, rel.size() - ext.size());
}

// Sorted because directory iteration has no specified order, which keeps the report the same
// between runs. A folder that does not exist gives an empty list, not an error.
std::vector<fs::path> FilesEndingIn(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file() && EndsWith(e.path().filename().string(), ext)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// Problems are gathered in one list and the run goes on after each, so a single pass shows them
// all; the list's emptiness then decides the exit status.
int main(int argc, char** argv) {
  fs::path assets = argc > 1 ? fs::path(argv[1]) : fs::path(SMK_ASSETS_DIR);
  // Too many arguments print the usage and exit with 2, distinct from the 1 that means problems
  // were found; a request for help exits with 0.
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
    std::printf("usage: validate_templates [assets-dir]\n");
    return argc > 2 ? 2 : 0;
  }
  Log::SetPrintLevel(LogLevel::Off);  // problems are printed below, once each
  std::vector<std::string> problems;
  auto report = [&problems](const std::string& line) { problems.push_back(line); };

  fs::path settings = assets / "ProjectSettings.json";
  std::string error;
  if (!LoadProjectSettings(settings, &error)) report(error);
  // Both folders are set before the first load, since resources and scenes are looked up by name
  // beneath them.
  Resources::SetRoot(assets / "Resources");
  SceneLoader::SetScenesDir(assets / "Scenes");
  const fs::path root = Resources::Root();

  int templates = 0, scenes = 0, dataAssets = 0;
  for (const fs::path& f : FilesEndingIn(root, ".template.json")) {
    ++templates;
    std::string name = ResourceName(root, f, ".template.json");
    std::string why;
    // A template that fails to load contributes its reason and skips the checks, which need a root
    // object.
    SceneObject* t = detail::LoadTemplateQuiet(name, &why);
    if (!t) {
      report(why);
      continue;
    }
    for (const auto& c : validate::TemplateChecks()) {
      std::vector<std::string> found;
      c.check(name, *t, found);
      for (auto& p : found) report(f.string() + ": " + p + " (" + c.label + ")");
    }
  }
  for (const fs::path& f : FilesEndingIn(root, ".asset.json")) {
    ++dataAssets;
    std::string why;
    if (!detail::LoadResourceQuiet(ResourceName(root, f, ".asset.json"), DataAsset::StaticClass(), &why)) report(why);
  }
  for (const fs::path& f : FilesEndingIn(assets / "Scenes", ".scene.json")) {
    ++scenes;
    DocumentError err;
    if (auto table = ParseDocumentFile(f, &err)) {
      // Make the objects once (in no live scene) so instanced templates are exercised too.
      for (SceneObject* o : table->Instantiate(World::Get().assetScene())) World::Get().DestroyImmediate(o);
    } else {
      report(err.ToString());
    }
  }
  // Goes the other way round from the loop above: from the scene names in the settings to the
  // files. The error_code overload makes a failed lookup count as a missing file instead of
  // throwing.
  for (const std::string& s : ProjectSettings::Get().scenes) {
    std::error_code ec;
    if (!fs::is_regular_file(assets / "Scenes" / (s + ".scene.json"), ec))
      report(settings.string() + ": scenes: \"" + s + "\" has no file " + (assets / "Scenes" / (s + ".scene.json")).string());
  }

  for (auto& p : problems) std::printf("%s\n", p.c_str());
  std::printf("validate_templates: %d templates, %d scenes, %d data assets checked; %zu problem%s\n", templates, scenes,
              dataAssets, problems.size(), problems.size() == 1 ? "" : "s");
  World::Get().Reset();
  return problems.empty() ? 0 : 1;
}
