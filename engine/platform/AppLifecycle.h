#pragma once
// The app going to the background and coming back, as one engine event for every front end.
//
// The window front end reports SDL's will-enter-background / did-enter-foreground (the phone)
// and window minimise / restore (the desktop) through SdlEvents; tests and tools call
// EnterBackground / EnterForeground directly. On the way to the background, in this order and
// before the call returns: the store commits and checkpoints (a process killed right after
// loses nothing), sound is held, then AppState's listeners (the ad layer's app-state notifier)
// hear it. On the way back: sound goes on, then AppState's listeners hear it. A report of the
// state the app is already in is ignored (a minimise after a will-enter-background is one trip).
//
// While the app is in the background, Platform::RunFrame runs no world frame (a phone gives a
// backgrounded app no time); the frame after the return is an ordinary frame long, so game
// time and real time since start do not jump by the time spent away.
namespace engine {

class AppLifecycle {
 public:
  static bool inBackground();
  static void EnterBackground();
  static void EnterForeground();

  // Back in the foreground with sound going, without telling anyone (World reset does this).
  static void Reset();
  // Registers the world-reset hook (idempotent; Platform::Create does it).
  static void EnsureRegistered();
};

}  // namespace engine
