#pragma once
// The Metica layer's main-thread runner, on the persistent scene object "MeticaAds". Post() is
// safe from any thread; every frame the runner takes the posted actions one at a time (under the
// lock) and runs each outside it until none is left; an action that throws is logged and the next
// one runs. Until a runner exists (tests, the first frame) the dispatcher's frame hook drains the
// same queue.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace MeticaIntegration {

class MeticaAdsRunner : public engine::Behaviour {
  SMK_CLASS(MeticaAdsRunner, engine::Behaviour)
 public:
  static void Bootstrap();
  static void Post(std::function<void()> action);
  // Runs `action` after `seconds` of game time on the main thread; at once without a runner.
  static void RunAfter(std::function<void()> action, float seconds);
  static void RunPending();
  static int PendingCount();
  static void ClearPending();
  static bool HasInstance();

  void OnCreated() override;
  void OnDestroyed() override;
  void OnFrame() override;
};

// A named delayed action, posted to the main thread and run there after `delay` seconds.
struct DelayedActionManager {
  static void Add(std::function<void()> action, float delay, const std::string& label);
};

}  // namespace MeticaIntegration
