/*
 * Keeps the first start-up failure reported in one process-wide record that can be asked for
 * later; further reports are still logged but leave the stored reason unchanged.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
struct State {
  bool failed = false;
  std::string reason;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void Application::ReportStartupFailure(const std::string& reason) {
  Log::Error("Start-up failed: " + reason);
  if (S().failed) return;
  S().failed = true;
  S().reason = reason;
}
bool Application::startupFailed() { return S().failed; }
const std::string& Application::startupFailure() { return S().reason; }
void Application::ResetForTests() { S() = State{}; }

}  // namespace engine
