#pragma once
// The game's calls into the publisher's Android library: each scene that becomes active, a
// waiting time, and the handler. Every initializer call is skipped when the library gives no
// initializer instance. Set up on first use (once per process, World::Reset starts over).
// Main thread only.
#include <memory>
#include <string>

#include "sdk/FernwickLibrary.h"

namespace engine {
class Scene;
}

namespace Fernwick {

class PrefListner {
 public:
  static inline std::string appId;  // "1"; not passed to the library
  static std::shared_ptr<Android::LibraryInitializer> libraryInitializer();
  static std::shared_ptr<AndroidActivity> mActivity();

  static void StartListening();
  static void SetHandler();
  static void UpdateWaitTime(int time);
  static void SaveStatistics() {}
  static std::string getLoadedLevel() { return "-2"; }
  static std::string getUnlockedLevels() { return "-2"; }
  static void OnLevelFinishedLoading(engine::Scene* scene, int mode);
};

}  // namespace Fernwick
