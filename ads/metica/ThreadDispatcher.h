#pragma once
// Runs an action on the main thread at its next turn; safe to call from any thread. The action
// goes to MeticaAdsRunner's queue.
#include <functional>

namespace MeticaIntegration {

class ThreadDispatcher {
 public:
  static void Enqueue(std::function<void()> action);
  // Actions waiting (tests).
  static int PendingCount();
};

}  // namespace MeticaIntegration
