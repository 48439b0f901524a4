#include "engine/routines/Scheduler.h"

#include "engine/core/World.h"

namespace engine::detail {

void EnsureRoutineSystems() {
  static const bool registered = [] {
    World& w = World::Get();
    w.AddSystem(Phase::Routines, [] {
      RunRoutines();
      RunDelayedCalls();
      RunTimers();
    });
    w.AddSceneUnloadHook([] {
      StopRoutinesOfDeadOwners();
      DropDelayedCallsOfDeadTargets();
    });
    w.AddResetHook([] {
      ClearRoutines();
      ClearDelayedCalls();
      ClearTimers();
    });
    return true;
  }();
  (void)registered;
}

namespace {
// Registered before the first frame, so no system list grows while the frame loop walks it.
[[maybe_unused]] const bool kRegistered = (EnsureRoutineSystems(), true);
}  // namespace

}  // namespace engine::detail
