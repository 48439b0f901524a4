#pragma once
// The app going to the background and coming back, as one engine event for every front end.
//
// The window front end reports SDL's will-enter-background / did-enter-foreground (the phone)
// and window minimise / restore (the desktop); tests and tools call EnterBackground /
// EnterForeground directly. On the way to the background, in this order and before the call
// returns: the store commits and checkpoints (a process killed right after loses nothing),
// sound is held, then listeners hear AppState::Background. On the way back: sound goes on,
// then listeners hear AppState::Foreground. A report of the state the app is already in is
// ignored (a minimise after a will-enter-background is one trip, not two).
//
// While the app is in the background, Platform::RunFrame runs no world frame (a phone gives a
// backgrounded app no time); the frame after the return is an ordinary frame long, so game
// time and real time since start do not jump by the time spent away.
//
// Listeners run on the main thread. The ad layer's app-state notifier subscribes here.
#include <functional>

namespace engine {

enum class AppState { Foreground, Background };

class AppLifecycle {
 public:
  static AppState state();
  static bool inBackground() { return state() == AppState::Background; }

  static void EnterBackground();
  static void EnterForeground();

  // Returns an id for RemoveListener. Listeners may add or remove listeners while called.
  static int AddListener(std::function<void(AppState)> listener);
  static void RemoveListener(int id);

  // Back in the foreground with sound going, without telling anyone (World reset does this);
  // listeners stay.
  static void Reset();
  // Registers the world-reset hook (idempotent; done by the front ends).
  static void EnsureRegistered();
};

const char* ToString(AppState state);  // "Foreground", "Background"

}  // namespace engine
