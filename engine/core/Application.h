#pragma once
// What the running program is told by the game about itself.
//
// ReportStartupFailure: something the game cannot start without is missing or broken (its first
// scene, its level list). The game itself stays where it is (on a phone the splash keeps
// showing); the desktop and headless front ends end the run with a non-zero status and the
// reason, so a script or a test never waits on a splash that will not go away.
#include <string>

namespace engine {

class Application {
 public:
  static void ReportStartupFailure(const std::string& reason);
  static bool startupFailed();
  // The first reason reported.
  static const std::string& startupFailure();
  static void ResetForTests();
};

}  // namespace engine
