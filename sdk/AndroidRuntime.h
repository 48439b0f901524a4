#pragma once
// Stand-in for the engine's bridge to the Android runtime: the host activity that Android
// libraries are handed. On the desktop there is one activity for the process.
#include <memory>
#include <string>

struct AndroidActivity {
  std::string className;
};

class AndroidRuntime {
 public:
  static std::shared_ptr<AndroidActivity> CurrentActivity();
  // The device's region as a two-letter code; the sandbox's country ("ads.countryCode").
  static std::string RegionCode();
};
