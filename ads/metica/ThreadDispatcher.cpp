#include "ads/metica/ThreadDispatcher.h"

#include "ads/metica/MeticaAdsRunner.h"
#include "engine/core/World.h"

namespace MeticaIntegration {

namespace {
// Until the runner exists (and in tests without one), the frame's routine step drains the queue.
struct Hook {
  Hook() {
    engine::World::Get().AddSystem(engine::Phase::Routines, [] {
      if (!MeticaAdsRunner::HasInstance()) MeticaAdsRunner::RunPending();
    });
    engine::World::Get().AddResetHook([] { MeticaAdsRunner::ClearPending(); });
  }
};
const Hook& EnsureHook() {
  static Hook hook;
  return hook;
}
[[maybe_unused]] const Hook& g_hook = EnsureHook();
}  // namespace

void ThreadDispatcher::Enqueue(std::function<void()> action) { MeticaAdsRunner::Post(std::move(action)); }
int ThreadDispatcher::PendingCount() { return MeticaAdsRunner::PendingCount(); }

}  // namespace MeticaIntegration
