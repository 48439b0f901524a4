#pragma once
// SDL's input and app events, translated into the engine's pointer model and lifecycle.
//
// Pointer: the left mouse button and the first finger down are the same primary pointer (mouse
// buttons 1 and 2 are the right and middle buttons). While a finger is the pointer, other
// fingers are ignored; the pointer is free again when that finger lifts, and the next finger
// down takes it. SDL's mouse copies of touches (SDL_TOUCH_MOUSEID) are ignored, so a touch is
// never counted twice. Finger positions arrive normalised to the window (0..1, top-left origin)
// and mouse positions in window coordinates; both become pixels with a bottom-left origin.
//
// Lifecycle: will-enter-background and window minimise report AppLifecycle::EnterBackground,
// did-enter-foreground and window restore report EnterForeground.
//
// The window front end feeds every event here; tests feed made-up events the same way.
#include <SDL2/SDL.h>

#include "engine/core/Math.h"

namespace engine {

class SdlEvents {
 public:
  // Pixels of the drawable per window coordinate (high-density screens draw at more than one).
  void SetScale(float x, float y) {
    scaleX_ = x;
    scaleY_ = y;
  }
  // True when the event was one of these; false for the rest (quit, resize, ...).
  bool Handle(const SDL_Event& e);
  bool fingerIsPointer() const { return finger_ >= 0; }

  Vec2 FromWindow(int x, int y) const;
  static Vec2 FromNormalised(float x, float y);

 private:
  float scaleX_ = 1, scaleY_ = 1;
  SDL_FingerID finger_ = -1;
};

}  // namespace engine
