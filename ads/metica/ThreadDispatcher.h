#pragma once
// Runs an action on the main thread at its next turn; safe to call from any thread.
//
// First cut: a queue of its own, drained at the start of every frame's routine step; the
// Metica runner takes it over with the ad work.
#include <functional>

namespace MeticaIntegration {

class ThreadDispatcher {
 public:
  static void Enqueue(std::function<void()> action);
  // Actions waiting (tests).
  static int PendingCount();
};

}  // namespace MeticaIntegration
