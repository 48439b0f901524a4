#include "ads/metica/ThreadDispatcher.h"

#include <deque>
#include <exception>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace MeticaIntegration {

namespace {
struct Queue {
  std::mutex mutex;
  std::deque<std::function<void()>> pending;
};
Queue& Q() {
  static Queue* q = new Queue();
  return *q;
}

// Each action runs outside the lock, so it may queue further actions (they run next frame).
void Drain() {
  {
    // The usual frame has nothing queued: return before making a queue (that allocates).
    std::lock_guard<std::mutex> lock(Q().mutex);
    if (Q().pending.empty()) return;
  }
  std::deque<std::function<void()>> now;
  {
    std::lock_guard<std::mutex> lock(Q().mutex);
    now.swap(Q().pending);
  }
  for (auto& action : now) {
    try {
      action();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("ThreadDispatcher: a queued action threw: ") + e.what());
    }
  }
}

// Registered from the main thread on the first use there (the game's start-up or a test).
struct Hook {
  Hook() {
    engine::World::Get().AddSystem(engine::Phase::Routines, Drain);
    engine::World::Get().AddResetHook([] {
      std::lock_guard<std::mutex> lock(Q().mutex);
      Q().pending.clear();
    });
  }
};
const Hook& EnsureHook() {
  static Hook hook;
  return hook;
}
[[maybe_unused]] const Hook& g_hook = EnsureHook();
}  // namespace

void ThreadDispatcher::Enqueue(std::function<void()> action) {
  std::lock_guard<std::mutex> lock(Q().mutex);
  Q().pending.push_back(std::move(action));
}

int ThreadDispatcher::PendingCount() {
  std::lock_guard<std::mutex> lock(Q().mutex);
  return static_cast<int>(Q().pending.size());
}

}  // namespace MeticaIntegration
