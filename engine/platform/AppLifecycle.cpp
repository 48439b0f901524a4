/*
 * Passes each real change between background and foreground to the store, the sound and the
 * AppState listeners, with one flag to drop repeated reports.
 */
#include "engine/platform/AppLifecycle.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppState.h"
#include "engine/store/Store.h"

namespace engine {

namespace {
bool g_background = false;
bool g_registered = false;
}  // namespace

bool AppLifecycle::inBackground() { return g_background; }

void AppLifecycle::EnterBackground() {
  if (g_background) return;
  // Set before the calls below, so a repeat report made from inside a listener returns at the
  // check above.
  g_background = true;
  Log::Info("App: to the background");
  Store::Save();
  Audio::SetPaused(true);
  AppState::Notify(false);
}

void AppLifecycle::EnterForeground() {
  if (!g_background) return;
  g_background = false;
  Log::Info("App: back in the foreground");
  Audio::SetPaused(false);
  AppState::Notify(true);
}

void AppLifecycle::Reset() {
  g_background = false;
  Audio::SetPaused(false);
}

void AppLifecycle::EnsureRegistered() {
  if (g_registered) return;
  g_registered = true;
  World::Get().AddResetHook([] { AppLifecycle::Reset(); });
}

}  // namespace engine
