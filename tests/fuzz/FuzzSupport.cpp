/*
 * Does the engine set-up the harness inputs depend on, at most once per process however often it
 * is called.
 */
#include "FuzzSupport.h"

#include "engine/animation/AnimationLoader.h"
#include "engine/core/Log.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"

namespace fuzz {

void SetUpOnce() {
  static bool done = [] {
    // Comes first so that the loading steps below are covered too.
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Resources::SetRoot(SMK_ASSETS_DIR "/Resources");
    engine::LoadProjectSettings(SMK_ASSETS_DIR "/ProjectSettings.json", nullptr);
    engine::RegisterAnimationLoaders();
    return true;
  }();
  (void)done;
}

}  // namespace fuzz
