/*
 * Turns SDL events into calls on Input's live queue and on AppLifecycle. Handle chooses by event
 * type, converts positions to bottom-left pixels and key codes to KeyCode, and passes the result
 * on. Between events it keeps the finger that owns the pointer and the window scale. The
 * conversions also read Screen, so size and scale must be current before a position is handled.
 */
#include "engine/platform/SdlEvents.h"

#include "engine/core/Screen.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Input.h"

namespace engine {

namespace {
KeyCode MapKey(SDL_Keycode k) {
  // SDL's codes for lowercase letters and digits are their ASCII values, as KeyCode's are, so a
  // cast is enough.
  if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return static_cast<KeyCode>(k);
  switch (k) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back button
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    default: break;
  }
  // Both F-key ranges run without gaps, so the offset carries over: F5 is 4 past F1 and becomes
  // 286.
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  return KeyCode::None;
}
}  // namespace

Vec2 SdlEvents::FromWindow(int x, int y) const {
  // The half moves the point to the middle of its window unit before scaling. At scale 2 and
  // height 960, window (10, 0) becomes (21, 959).
  return {(static_cast<float>(x) + 0.5f) * scaleX_, static_cast<float>(Screen::height) - (static_cast<float>(y) + 0.5f) * scaleY_};
}

Vec2 SdlEvents::FromNormalised(float x, float y) {
  return {x * static_cast<float>(Screen::width), (1.0f - y) * static_cast<float>(Screen::height)};
}

// True also covers events that are recognised but dropped, such as a second finger or an unmapped
// key, so it does not mean that input was queued.
bool SdlEvents::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) AppLifecycle::EnterBackground();
      else if (e.window.event == SDL_WINDOWEVENT_RESTORED) AppLifecycle::EnterForeground();
#ifdef __EMSCRIPTEN__
      // The page hidden (another tab, the phone's home screen) and shown again.
      else if (e.window.event == SDL_WINDOWEVENT_HIDDEN) AppLifecycle::EnterBackground();
      else if (e.window.event == SDL_WINDOWEVENT_SHOWN) AppLifecycle::EnterForeground();
#endif
      else return false;
      return true;
    case SDL_APP_WILLENTERBACKGROUND: AppLifecycle::EnterBackground(); return true;
    case SDL_APP_DIDENTERFOREGROUND: AppLifecycle::EnterForeground(); return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) Input::InjectLivePointerMove(FromWindow(e.motion.x, e.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      // Extra buttons map to -1 and queue nothing.
      int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      if (b >= 0) Input::InjectLiveMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, FromWindow(e.button.x, e.button.y));
      return true;
    }
    case SDL_FINGERDOWN:
      // A finger takes the pointer only while none holds it; its id is kept so that later motion
      // and lift events can be matched to it.
      if (finger_ < 0) {
        finger_ = e.tfinger.fingerId;
        Input::InjectLivePointer(FromNormalised(e.tfinger.x, e.tfinger.y), true);
      }
      return true;
    case SDL_FINGERMOTION:
      if (e.tfinger.fingerId == finger_) Input::InjectLivePointerMove(FromNormalised(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERUP:
      if (e.tfinger.fingerId == finger_) {
        finger_ = -1;
        Input::InjectLivePointer(FromNormalised(e.tfinger.x, e.tfinger.y), false);
      }
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so holding a key queues one press.
      if (e.key.repeat) return true;
      KeyCode k = MapKey(e.key.keysym.sym);
      if (k != KeyCode::None) Input::InjectLiveKey(k, e.type == SDL_KEYDOWN);
      return true;
    }
    default: return false;
  }
}

}  // namespace engine
