#pragma once
// Stand-in for the publisher's Android library: an initializer told of each active scene and
// of a waiting time, and an integer preferences store. Journal service "Fernwick", one row per
// call with the library's method name ("getInstance", "CurrentLoadedScene", "SetHandler",
// "updateWaitTime", "getInt", "putInt", "apply").
//
// The sandbox's "publisher.libraryAvailable" false makes the initializer's getInstance give
// no instance. The preferences persist in <data folder>/fernwick_prefs.json when apply() is
// called (written to a temporary file and renamed, so a crash leaves the old or the new file);
// without a data folder (tests) they live in memory for the process. Main thread only.
#include <map>
#include <memory>
#include <string>

#include "sdk/AndroidRuntime.h"

namespace Fernwick::Android {

class LibraryInitializer {
 public:
  // None when the library is not available.
  static std::shared_ptr<LibraryInitializer> getInstance(const std::shared_ptr<AndroidActivity>& activity);
  void CurrentLoadedScene(const std::shared_ptr<AndroidActivity>& activity, const std::string& sceneName,
                          const std::string& loadedLevel, const std::string& unlockedLevels);
  void SetHandler(const std::shared_ptr<AndroidActivity>& activity);
  void updateWaitTime(int time);
};

class Preferences {
 public:
  static std::shared_ptr<Preferences> getInstance(const std::shared_ptr<AndroidActivity>& activity);
  int getInt(const std::string& key, int defaultValue);
  void putInt(const std::string& key, int value);
  void apply();

  static constexpr const char* kFileName = "fernwick_prefs.json";

 private:
  std::map<std::string, int> values_;
  std::string file_;
};

}  // namespace Fernwick::Android
