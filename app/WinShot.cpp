/*
 * Watches the current level's counter at the end of each frame and, a set real time after it
 * completes, logs the view of the fallen characters and requests a screenshot. The state only
 * moves forward, from waiting for the win to waiting out the delay to requested, so a run takes
 * one shot. Done then reports when the platform has finished with it.
 */
#include "app/WinShot.h"

#include <cstdio>
#include <vector>

#include "app/SceneSearch.h"
#include "characters/AlienProfile.h"
#include "core/LevelComponent.h"
#include "core/LevelsManager.h"
#include "engine/core/Screen.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"

#include "core/LevelProgressText.h"
#include "core/PuppetCountManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace smackaroo {

namespace {
// Not owned: it must outlive the frame system and later calls of Done.
engine::Platform* g_platform = nullptr;
std::string g_path;
double g_after = 0;
// Negative until the win is seen, then the real time of that frame.
double g_wonAt = -1;
int64_t g_fromFrame = 0;
bool g_requested = false;

using Torvik::Smackaroo::Scripts::Components::AlienProfile;
using Torvik::Smackaroo::Scripts::Managers::LevelsManager;

// Logs which fallen characters of the current level the level camera shows.
void LogFallenInPicture() {
  LevelsManager* levels = FindInActiveScene<LevelsManager>();
  if (!levels || !levels->curLevel) return;
  engine::Transform* camTransform = levels->curLevel->GetLevelCamera();
  engine::Camera* cam = camTransform ? camTransform->GetComponent<engine::Camera>() : nullptr;
  if (!cam) return;
  const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
  int fallen = 0, whole = 0;
  std::vector<std::string> out;
  for (AlienProfile* a : levels->curLevel->sceneObject()->GetComponentsInChildren<AlienProfile>()) {
    if (!a->IsKilled()) continue;
    ++fallen;
    int parts = 0, in = 0;
    for (const auto& rb : a->allRb) {
      engine::RigidBody* body = rb.get();
      if (!body) continue;
      ++parts;
      const engine::Vec3 s = cam->WorldToScreenPoint(body->transform()->position());
      // The depth test is needed because a point behind the camera can still project inside the
      // screen bounds. Only each body's position is tested, not its extent.
      if (s.z > cam->nearClipPlane && s.x >= 0 && s.x <= w && s.y >= 0 && s.y <= h) ++in;
    }
    // A character without bodies has 0 of 0 in view and counts as whole.
    if (in == parts) {
      ++whole;
      continue;
    }
    // Where it is: its first body's place on the screen (z: its distance in front of the camera).
    engine::Vec3 at;
    if (!a->allRb.empty() && a->allRb[0]) at = cam->WorldToScreenPoint(a->allRb[0]->transform()->position());
    char where[96];
    std::snprintf(where, sizeof where, "; at screen %.0f, %.0f, %.1f in front", at.x, at.y, at.z);
    out.push_back(a->sceneObject()->name() + " (" + std::to_string(in) + " of " + std::to_string(parts) +
                  " parts in view" + where + ")");
  }
  engine::Log::Info("WinShot: " + std::to_string(whole) + " of " + std::to_string(fallen) +
                    " fallen characters in the picture");
  for (const std::string& o : out) engine::Log::Info("WinShot: not wholly in the picture: " + o);
}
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
      // This reads a flag, not the moment it turns: a counter already complete when fromFrame is
      // reached counts as won on that frame.
      if (!counter || !counter->_hasCompleted || engine::Time::frameCount < g_fromFrame) return;
      g_wonAt = engine::Time::realtimeSinceStartup;
      engine::Log::Info("WinShot: the last take-down at frame " + std::to_string(engine::Time::frameCount));
    }
    // With a win at 10.0 s and a delay of 1.5, the first frame at 11.5 or later passes; the small
    // margin absorbs rounding. A delay of 0 passes on the winning frame itself.
    if (engine::Time::realtimeSinceStartup + 1e-6 < g_wonAt + g_after) return;
    g_requested = true;
    LogFallenInPicture();
    // The shot is asked for the next frame, so the places just logged are one frame older than the
    // picture.
    g_platform->RequestScreenshot(g_path, engine::Time::frameCount + 1);
  });
}

// Having nothing pending does not tell a finished shot from one not yet requested, hence the first
// test.
bool WinShot::Done() { return g_requested && g_platform && !g_platform->screenshotPending(); }

}  // namespace smackaroo
