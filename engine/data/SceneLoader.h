#pragma once
// Scenes: documents in <assets>/Scenes/<name>.scene.json, listed in build order by the project
// settings ("scenes"). Loading replaces the active scene: objects not kept across loads are
// destroyed (their disabled and destroyed steps run), the unload hooks run, then the new
// scene's objects activate per their own flags and World's scene-loaded hooks run.
//
// LoadScene parses at once (so a bad index or a broken file is reported to the caller, who
// can fall back) and swaps scenes in the SceneActivation phase at the end of the current
// frame, so the component that asked is not destroyed under its own feet. LoadSceneNow swaps
// at once (start-up, tools, tests; never from inside a component step of the active scene).
//
// LoadSceneAsync parses over the following frames (progress 0 .. 0.9) and waits at 0.9 while
// activation is not allowed; once allowed, the swap happens in the SceneActivation phase and
// progress becomes 1 with isDone. Null when the load cannot start (bad index or name).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Scene.h"

namespace engine {

class SceneLoadOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // True when the document turned out broken after the load started; the active scene stays.
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  bool allowSceneActivation() const { return allow_; }
  void SetAllowSceneActivation(bool allow) { allow_ = allow; }
  const std::string& sceneName() const { return sceneName_; }
  int buildIndex() const { return buildIndex_; }

 private:
  friend class SceneLoader;
  friend struct SceneLoaderState;
  std::string sceneName_;
  int buildIndex_ = -1;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  bool allow_ = true;
  int stage_ = 0;
  std::string error_;
  std::shared_ptr<const void> table_;  // the parsed document once ready
};

class SceneLoader {
 public:
  // Default: <Resources::Root()>/../Scenes.
  static void SetScenesDir(const std::filesystem::path& dir);
  static std::filesystem::path ScenesDir();

  static int SceneCount();  // entries of the build list
  // Name at a build index, empty when out of range.
  static std::string SceneNameAt(int buildIndex);

  // Deferred swap (see above). False, with one error logged, when the index or name is not
  // in the build list or the document is broken.
  static bool LoadScene(int buildIndex);
  static bool LoadScene(const std::string& name);
  // Immediate swap.
  static bool LoadSceneNow(int buildIndex);
  static bool LoadSceneNow(const std::string& name);
  // Background load; null when it cannot start.
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  // Rebuilds the active scene from its document (deferred like LoadScene).
  static bool ReloadActiveScene();

  static std::string ActiveSceneName();
  static int ActiveSceneIndex();  // -1 for a scene not in the build list
  // Whether a deferred swap or a background load is waiting.
  static bool IsLoading();
};

}  // namespace engine
