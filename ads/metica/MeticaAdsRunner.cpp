/*
 * Keeps one process-wide, first-in first-out queue of actions and one scene object that empties it
 * from OnFrame. Other threads hand work over with Post; a delay is made by posting an action that
 * calls RunAfter, which ties its timer to the live instance. The queue does not belong to the
 * instance, so actions posted before Bootstrap or after OnDestroyed simply wait in it.
 */
#include "ads/metica/MeticaAdsRunner.h"

#include <deque>
#include <exception>
#include <mutex>

#include "ads/metica/MeticaAdsLog.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/routines/Timers.h"

namespace MeticaIntegration {

namespace {
struct Queue {
  std::mutex mutex;
  std::deque<std::function<void()>> Pending;
};
// Allocated once and not freed, so a thread that posts while the program shuts down still finds a
// valid mutex.
Queue& Q() {
  static Queue* q = new Queue();
  return *q;
}
engine::Ref<MeticaAdsRunner> _instance;
}  // namespace

void MeticaAdsRunner::Bootstrap() {
  if (_instance) return;
  engine::SceneObject* o = engine::SceneObject::Create("MeticaAds");
  o->AddComponent<MeticaAdsRunner>();
  engine::World::Get().KeepAcrossLoads(o);
}

void MeticaAdsRunner::OnCreated() {
  if (!_instance) _instance = this;
}
void MeticaAdsRunner::OnDestroyed() {
  if (_instance.get() == this) _instance.reset();
}
bool MeticaAdsRunner::HasInstance() { return static_cast<bool>(_instance); }

void MeticaAdsRunner::Post(std::function<void()> action) {
  std::lock_guard<std::mutex> lock(Q().mutex);
  Q().Pending.push_back(std::move(action));
}

int MeticaAdsRunner::PendingCount() {
  std::lock_guard<std::mutex> lock(Q().mutex);
  return static_cast<int>(Q().Pending.size());
}

void MeticaAdsRunner::ClearPending() {
  std::lock_guard<std::mutex> lock(Q().mutex);
  Q().Pending.clear();
}

void MeticaAdsRunner::RunPending() {
  for (;;) {
    std::function<void()> action;
    {
      // The lock ends with this block: std::mutex is not recursive, so an action that calls Post
      // would deadlock if it ran under it. An action posted that way runs in this same pass.
      std::lock_guard<std::mutex> lock(Q().mutex);
      if (Q().Pending.empty()) return;
      action = std::move(Q().Pending.front());
      Q().Pending.pop_front();
    }
    try {
      action();
    } catch (const std::exception& e) {
      MeticaAdsLog::LogError(std::string("A queued action threw: ") + e.what());
    }
  }
}

void MeticaAdsRunner::OnFrame() { RunPending(); }

void MeticaAdsRunner::RunAfter(std::function<void()> action, float seconds) {
  if (!_instance) {
    action();
    return;
  }
  engine::Timers::After(_instance.get(), seconds, [action] {
    try {
      action();
    } catch (const std::exception& e) {
      MeticaAdsLog::LogError(std::string("A delayed action threw: ") + e.what());
    }
  }, false);
}

void DelayedActionManager::Add(std::function<void()> action, float delay, const std::string& label) {
  (void)label;
  // The delay counts from the moment the queue reaches this action, not from the call to Add.
  MeticaAdsRunner::Post([action, delay] { MeticaAdsRunner::RunAfter(action, delay); });
}

}  // namespace MeticaIntegration

using MeticaIntegration::MeticaAdsRunner;
SMK_REGISTER(MeticaAdsRunner, "MeticaAdsRunner") {}
