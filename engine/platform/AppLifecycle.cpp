#include "engine/platform/AppLifecycle.h"

#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"

namespace engine {

namespace {
struct Listener {
  int id;
  std::function<void(AppState)> fn;
};

struct LifecycleState {
  AppState state = AppState::Foreground;
  std::vector<Listener> listeners;
  int nextId = 1;
  bool registered = false;
};

LifecycleState& S() {
  static LifecycleState s;
  return s;
}

void Tell(AppState state) {
  // A copy: listeners may come and go while they are told.
  std::vector<Listener> now = S().listeners;
  for (const Listener& l : now) {
    bool stillThere = false;
    for (const Listener& c : S().listeners) stillThere = stillThere || c.id == l.id;
    if (stillThere && l.fn) l.fn(state);
  }
}
}  // namespace

AppState AppLifecycle::state() { return S().state; }

void AppLifecycle::EnterBackground() {
  if (S().state == AppState::Background) return;
  S().state = AppState::Background;
  Log::Info("App: to the background");
  Store::Save();
  Audio::SetPaused(true);
  Tell(AppState::Background);
}

void AppLifecycle::EnterForeground() {
  if (S().state == AppState::Foreground) return;
  S().state = AppState::Foreground;
  Log::Info("App: back in the foreground");
  Audio::SetPaused(false);
  Tell(AppState::Foreground);
}

int AppLifecycle::AddListener(std::function<void(AppState)> listener) {
  int id = S().nextId++;
  S().listeners.push_back({id, std::move(listener)});
  return id;
}

void AppLifecycle::RemoveListener(int id) {
  auto& v = S().listeners;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->id == id) {
      v.erase(it);
      return;
    }
}

void AppLifecycle::Reset() {
  S().state = AppState::Foreground;
  Audio::SetPaused(false);
}

void AppLifecycle::EnsureRegistered() {
  if (S().registered) return;
  S().registered = true;
  World::Get().AddResetHook([] { AppLifecycle::Reset(); });
}

const char* ToString(AppState state) { return state == AppState::Background ? "Background" : "Foreground"; }

}  // namespace engine
