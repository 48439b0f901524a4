#pragma once
// Resources: assets, text, data assets and templates loaded by name from one folder.
//
// A name is a path below the root without extension ("Sounds/Win", "NewLevels/Level_01").
// The extension decides the loader:
//   .template.json   a template (Resources::LoadTemplate), loaded into the asset scene
//   .asset.json    a data asset: {"class": "PunchScriptable", "fields": {...}}
//   .json / .txt   a text resource (TextAsset)
//   others         whatever modules register (".wav" audio clips, ".mat.json" materials, ...)
//
// Everything loaded is cached by name for the process (until Clear or World::Reset) and
// shared: every caller gets the same object, and writes to it are seen by all (data assets
// are mutable at run time and never written back). A missing or broken resource is none and
// one log line naming the file; the caller decides what that means.
//
// Main thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Resources {
 public:
  // The folder that names are relative to (the game sets it from --assets or SMK_ASSETS_DIR,
  // + "/Resources"). Changing it clears the cache.
  static void SetRoot(const std::filesystem::path& resourcesDir);
  static const std::filesystem::path& Root();

  using Loader = std::function<std::unique_ptr<Object>(const std::filesystem::path& file, const std::string& name)>;
  // Registers a loader for files ending in `extension` (with the dot: ".wav", ".mat.json")
  // that make assets of `assetClass`. Longer extensions win over shorter ones (".mat.json"
  // before ".json"). A loader returns null on failure after logging why.
  static void RegisterLoader(const std::string& extension, const ClassInfo& assetClass, Loader fn);

  // The asset called `name` whose class is `wanted` or derived from it; none and one log line
  // when there is no such file or it fails to load.
  static Object* Load(const std::string& name, const ClassInfo& wanted);
  template <class T>
  static T* Load(const std::string& name) {
    Object* o = Load(name, T::StaticClass());
    return o ? static_cast<T*>(o) : nullptr;
  }
  // "LevelSequenceData0" -> LevelSequenceData0.json or .txt
  static TextAsset* LoadText(const std::string& name);
  // "NewLevels/Level_01" -> NewLevels/Level_01.template.json. The template's root object lives
  // in the asset scene (never active); make copies with engine::Instantiate.
  static SceneObject* LoadTemplate(const std::string& name);
  // The same without the log line: on failure `why` says what is wrong, for a caller that
  // reports it in its own words.
  static SceneObject* LoadTemplate(const std::string& name, std::string& why);

  // Whether a resource file for `name` exists (any extension that has a loader).
  static bool Exists(const std::string& name);
  // The file a name resolves to for a class, or empty.
  static std::filesystem::path FileFor(const std::string& name, const ClassInfo& wanted);

  // Forgets every cached asset and template (destroying them). Tests; also run on World::Reset.
  static void Clear();
};

}  // namespace engine
