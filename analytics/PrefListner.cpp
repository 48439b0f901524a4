/*
 * Builds its state lazily: each public call that needs the library goes through S(), which fetches
 * the activity and then the initializer made from it. StartListening reports the current scene and
 * hooks scene loads, and later loads reach the library through OnLevelFinishedLoading and
 * ReportScene. The state dies with a world reset while the hook stays registered, so the hook
 * checks for itself whether there is anything to report to.
 */
#include "analytics/PrefListner.h"

#include "analytics/AppPreferences.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"

namespace Fernwick {

namespace {
struct Statics {
  std::shared_ptr<Android::LibraryInitializer> libraryInitializer;
  std::shared_ptr<AndroidActivity> activity;
  bool listening = false;
  engine::Scene* reportedScene = nullptr;  // compared, never dereferenced
};

Statics* g_statics = nullptr;
bool g_loadedHooked = false;  // one scene-loaded hook for the process, however often it resets

// The class's static set-up, run on first use.
Statics& S() {
  if (g_statics) return *g_statics;
  static bool resetHooked = false;
  // The flag outlives g_statics, so rebuilding the state after a reset does not add a second reset
  // hook.
  if (!resetHooked) {
    resetHooked = true;
    engine::World::Get().AddResetHook([] {
      delete g_statics;
      g_statics = nullptr;
    });
  }
  g_statics = new Statics();
  std::string id(1, '1');
  // appId lives in the class and not in Statics, so a reset leaves it alone and each rebuild sets
  // it again.
  PrefListner::appId.swap(id);
  g_statics->activity = AndroidRuntime::CurrentActivity();
  g_statics->libraryInitializer = Android::LibraryInitializer::getInstance(g_statics->activity);
  // Writes and saves the flag just when it reads 0, so later set-ups skip the save.
  if (AppPreferences::GetInt("isSavedStatistis", 0) == 0) {
    AppPreferences::SetInt("isSavedStatistis", 1);
    AppPreferences::Save();
  }
  return *g_statics;
}

void ReportScene(const std::string& name) {
  Statics& s = S();
  if (s.libraryInitializer)
    s.libraryInitializer->CurrentLoadedScene(s.activity, name, PrefListner::getLoadedLevel(),
                                             PrefListner::getUnlockedLevels());
}
}  // namespace

std::shared_ptr<Android::LibraryInitializer> PrefListner::libraryInitializer() { return S().libraryInitializer; }
std::shared_ptr<AndroidActivity> PrefListner::mActivity() { return S().activity; }

void PrefListner::StartListening() {
  Statics& s = S();
  if (s.libraryInitializer) ReportScene(engine::SceneLoader::ActiveSceneName());
  // Called while a scene is being activated, whose own loaded notification is still to come:
  // that scene has just been reported, so its notification is not reported again.
  s.reportedScene = engine::World::Get().activeScene();
  s.listening = true;
  if (!g_loadedHooked) {
    g_loadedHooked = true;
    engine::World::Get().AddSceneLoadedHook([](engine::Scene* scene) {
      // Tests g_statics directly instead of calling S(), which would rebuild the state from inside
      // the hook after a reset. Reporting resumes at the next StartListening.
      if (!g_statics || !g_statics->listening) return;
      // If scene A was active at StartListening, A's own notification is swallowed here and a
      // following scene B is reported. The null test keeps a null scene from matching an empty
      // reportedScene.
      if (scene && scene == g_statics->reportedScene) {
        g_statics->reportedScene = nullptr;
        return;
      }
      // Forgotten even when another scene arrives first, so a later scene allocated at the same
      // address is not mistaken for the reported one.
      g_statics->reportedScene = nullptr;
      OnLevelFinishedLoading(scene, 0);
    });
  }
}

void PrefListner::OnLevelFinishedLoading(engine::Scene* scene, int mode) {
  (void)scene;
  (void)mode;
  // The name comes from the scene loader, not from the scene passed in, so the active scene is
  // what gets reported.
  ReportScene(engine::SceneLoader::ActiveSceneName());
}

void PrefListner::SetHandler() {
  Statics& s = S();
  if (s.libraryInitializer) s.libraryInitializer->SetHandler(s.activity);
}

void PrefListner::UpdateWaitTime(int time) {
  Statics& s = S();
  if (s.libraryInitializer) s.libraryInitializer->updateWaitTime(time);
}

}  // namespace Fernwick
