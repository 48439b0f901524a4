#pragma once
// The app's background/foreground state, for whoever must react to it (ad services, lifecycle
// events). The window front end reports SDL's background/foreground events and the window's
// minimise/restore; a repeat of the current state is not reported again. Headless runs never
// change state unless a caller (a test, a run option) calls Notify.
// Listeners run on the main thread, in the order added.
#include <functional>

namespace engine {

class AppState {
 public:
  static int Listen(std::function<void(bool foreground)> fn);
  static void Unlisten(int id);
  // Reports a change; ignored when the state is already `foreground`.
  static void Notify(bool foreground);
  static bool IsForeground();
};

}  // namespace engine
