// The window front end: SDL2 window, OpenGL 3.3 core context, mouse/touch/keyboard input.
#include "engine/platform/AppState.h"
#include <SDL2/SDL.h>

#include "engine/platform/LeakCheckSupport.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

KeyCode MapKey(SDL_Keycode k) {
  if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return static_cast<KeyCode>(k);
  switch (k) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_ESCAPE: return KeyCode::Escape;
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
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  return KeyCode::None;
}

class WindowPlatform final : public Platform {
 public:
  ~WindowPlatform() override {
    if (context_) {
      SDL_GL_MakeCurrent(window_, context_);
    KeepGraphicsDriverLoadedForLeakChecks();
      Renderer::ShutdownGpu();
      SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // also closes SDL's D-Bus connection
    }
    Screen::headless = true;
  }

  bool Start(const PlatformOptions& o, std::string* error) {
    auto fail = [&](const std::string& e) {
      if (error) *error = e;
      Log::Error("Platform: " + e);
      return false;
    };
    // A touch reaches us as a finger; the mouse copy SDL would add is ignored below.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      return fail(std::string("cannot start the video system: ") + SDL_GetError());
    sdlStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (o.resizable ? SDL_WINDOW_RESIZABLE : 0);
    // 4x multisampling smooths every edge; a display that cannot give it gets a plain window.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      if (window_) SDL_DestroyWindow(window_);
      Log::Info("Platform: no multisampling on this display; drawing without it");
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
      window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
      if (!window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
      context_ = SDL_GL_CreateContext(window_);
    }
    if (!context_)
      return fail(std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError() +
                  " (with Mesa, LIBGL_ALWAYS_SOFTWARE=1 may help)");
    SDL_GL_MakeCurrent(window_, context_);
    if (o.vsync && SDL_GL_SetSwapInterval(1) != 0) Log::Info("Platform: vsync not available; pacing by sleeping");
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    std::string gerr;
    if (!Renderer::InitGpu(&gerr)) return fail(gerr);
    UpdateScreenSize();
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::dpi = ddpi;
    Screen::headless = false;
    lastFrame_ = Clock::now();
    return true;
  }

  bool windowed() const override { return true; }

  bool PumpEvents() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          if (onPause) onPause(true);
          quit_ = true;
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateScreenSize();
          if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            if (onPause) onPause(true);
            AppState::Notify(false);
          }
          if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
            if (onPause) onPause(false);
            AppState::Notify(true);
          }
          break;
        case SDL_APP_WILLENTERBACKGROUND:
          if (onPause) onPause(true);
          AppState::Notify(false);
          break;
        case SDL_APP_DIDENTERFOREGROUND:
          if (onPause) onPause(false);
          AppState::Notify(true);
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          Input::InjectLivePointerMove(FromWindow(e.motion.x, e.motion.y));
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          if (e.button.which == SDL_TOUCH_MOUSEID) break;
          int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
          if (b >= 0) Input::InjectLiveMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, FromWindow(e.button.x, e.button.y));
          break;
        }
        case SDL_FINGERDOWN:
          if (primaryFinger_ < 0) {
            primaryFinger_ = e.tfinger.fingerId;
            Input::InjectLivePointer(FromNormalised(e.tfinger.x, e.tfinger.y), true);
          }
          break;
        case SDL_FINGERMOTION:
          if (e.tfinger.fingerId == primaryFinger_) Input::InjectLivePointerMove(FromNormalised(e.tfinger.x, e.tfinger.y));
          break;
        case SDL_FINGERUP:
          if (e.tfinger.fingerId == primaryFinger_) {
            primaryFinger_ = -1;
            Input::InjectLivePointer(FromNormalised(e.tfinger.x, e.tfinger.y), false);
          }
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          if (e.key.repeat) break;
          KeyCode k = MapKey(e.key.keysym.sym);
          if (k != KeyCode::None) Input::InjectLiveKey(k, e.type == SDL_KEYDOWN);
          break;
        }
        default: break;
      }
    }
    return !quit_;
  }

  float FrameDelta() override {
    Clock::time_point now = Clock::now();
    float dt = std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
    if (first_) {
      first_ = false;
      return 1.0f / 60.0f;
    }
    return dt;
  }

  void EndFrame() override {
    TakeDueScreenshot(true);
    SDL_GL_SwapWindow(window_);
    if (Time::targetFrameRate > 0) {
      auto due = lastFrame_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / Time::targetFrameRate));
      if (Clock::now() < due) std::this_thread::sleep_until(due);
    }
  }

 private:
  void UpdateScreenSize() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (dw > 0 && dh > 0) {
      Screen::width = dw;
      Screen::height = dh;
    }
    scaleX_ = ww > 0 ? static_cast<float>(dw) / ww : 1.0f;
    scaleY_ = wh > 0 ? static_cast<float>(dh) / wh : 1.0f;
  }
  // Window coordinates (top-left origin) -> pixel centres with a bottom-left origin.
  Vec2 FromWindow(int x, int y) const {
    return {(static_cast<float>(x) + 0.5f) * scaleX_, static_cast<float>(Screen::height) - (static_cast<float>(y) + 0.5f) * scaleY_};
  }
  Vec2 FromNormalised(float x, float y) const {
    return {x * static_cast<float>(Screen::width), (1.0f - y) * static_cast<float>(Screen::height)};
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool sdlStarted_ = false;
  bool first_ = true;
  float scaleX_ = 1, scaleY_ = 1;
  SDL_FingerID primaryFinger_ = -1;
  Clock::time_point lastFrame_;
};

}  // namespace

std::unique_ptr<Platform> CreateWindowPlatform(const PlatformOptions& o, std::string* error) {
  auto p = std::make_unique<WindowPlatform>();
  if (!p->Start(o, error)) return nullptr;
  return p;
}

}  // namespace engine
