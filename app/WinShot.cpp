#include "app/WinShot.h"

#include "core/LevelProgressText.h"
#include "core/PuppetCountManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace smackaroo {

namespace {
engine::Platform* g_platform = nullptr;
std::string g_path;
double g_after = 0;
double g_wonAt = -1;
int64_t g_fromFrame = 0;
bool g_requested = false;
}  // namespace

void WinShot::Enable(engine::Platform* platform, const std::string& path, double seconds, int64_t fromFrame) {
  g_platform = platform;
  g_fromFrame = fromFrame;
  g_path = path;
  g_after = seconds;
  engine::World::Get().AddSystem(engine::Phase::EndOfFrame, [] {
    if (g_requested) return;
    auto* counter = Torvik::Smackaroo::Scripts::Ui::LevelProgressText::CurrentCounter();
    if (g_wonAt < 0) {
      if (!counter || !counter->_hasCompleted || engine::Time::frameCount < g_fromFrame) return;
      g_wonAt = engine::Time::realtimeSinceStartup;
      engine::Log::Info("WinShot: the last take-down at frame " + std::to_string(engine::Time::frameCount));
    }
    if (engine::Time::realtimeSinceStartup + 1e-6 < g_wonAt + g_after) return;
    g_requested = true;
    g_platform->RequestScreenshot(g_path, engine::Time::frameCount + 1);
  });
}

bool WinShot::Done() { return g_requested && g_platform && !g_platform->screenshotPending(); }

}  // namespace smackaroo
