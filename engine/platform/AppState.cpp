/*
 * Holds the foreground flag and a numbered list of callbacks, which Notify calls when the flag
 * changes.
 */
#include "engine/platform/AppState.h"

#include <utility>
#include <vector>

namespace engine {

namespace {
struct State {
  bool foreground = true;
  int next = 0;
  std::vector<std::pair<int, std::function<void(bool)>>> listeners;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

int AppState::Listen(std::function<void(bool)> fn) {
  S().listeners.emplace_back(++S().next, std::move(fn));
  return S().next;
}
void AppState::Unlisten(int id) { std::erase_if(S().listeners, [id](const auto& p) { return p.first == id; }); }
void AppState::Notify(bool foreground) {
  if (S().foreground == foreground) return;
  S().foreground = foreground;
  // Loops over a copy, so a callback may call Listen or Unlisten; one removed midway is still
  // called this round.
  auto now = S().listeners;
  for (auto& [id, fn] : now) fn(foreground);
}
bool AppState::IsForeground() { return S().foreground; }

}  // namespace engine
