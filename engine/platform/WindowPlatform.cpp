// The window front end: SDL2 window, OpenGL 3.3 core (or ES 3.0) context, mouse/touch/keyboard input.
#include <SDL2/SDL.h>

#include "engine/platform/LeakCheckSupport.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/AppState.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/Input.h"
#include "engine/platform/SdlEvents.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// Owns the SDL window, the GL context and the clock that times frames. Start must succeed before
// the other methods are used. If it stops halfway, context_, window_ and sdlStarted_ record how
// far it got, and the destructor undoes just those steps in reverse.
class WindowPlatform final : public Platform {
 public:
  ~WindowPlatform() override {
    // The listener captures this, so it goes before anything it could touch.
    AppState::Unlisten(lifecycleListener_);
    if (context_) {
      // GL objects can only be released while their context is current, so ShutdownGpu runs
      // between this call and the context's deletion.
      SDL_GL_MakeCurrent(window_, context_);
    KeepGraphicsDriverLoadedForLeakChecks();
      Renderer::ShutdownGpu();
      SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      // SDL_Quit would shut down every subsystem, so it runs only when nothing else in the process
      // still has one started.
      if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // also closes SDL's D-Bus connection
    }
    Screen::headless = true;
  }

  bool Start(const PlatformOptions& o, std::string* error) {
    // Logs the message as well as handing it back, so a caller that passes no error string still
    // leaves a trace, and returns false so that a failing step can end Start in one statement.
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
    // The phone's OpenGL ES 3.0 with --gles (Mesa offers it on the desktop too), else 3.3 core;
    // in the browser always ES 3.0, which is WebGL 2.
#ifdef __EMSCRIPTEN__
    const bool gles = true;
#else
    const bool gles = o.gles;
#endif
    // SDL reads these attributes when the window and context are created, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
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
    // Covers both a window and a context that could not be made. The pixel format is fixed when a
    // window is created, so the old window is dropped and a new one made without multisampling,
    // rather than only retrying the context.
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
      return fail(std::string("cannot create an ") + (gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " context: " + SDL_GetError() +
                  " (with Mesa, LIBGL_ALWAYS_SOFTWARE=1 may help)");
    SDL_GL_MakeCurrent(window_, context_);
    if (o.vsync && SDL_GL_SetSwapInterval(1) != 0) Log::Info("Platform: vsync not available; pacing by sleeping");
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    std::string gerr;
    // Needs the context made current above.
    if (!Renderer::InitGpu(&gerr)) return fail(gerr);
    UpdateScreenSize();
    float ddpi = 0;
    // When the display reports no density, Screen::dpi keeps the value it had.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::dpi = ddpi;
    Screen::headless = false;
    // Restarting the clock on return keeps the time spent away from counting as one long frame.
    // onPause takes the opposite sense, true for paused, hence the negation.
    lifecycleListener_ = AppState::Listen([this](bool foreground) {
      if (foreground) clock_.Restart();
      if (onPause) onPause(!foreground);
    });
    clock_.Restart();
    // A zero fixedStep_ means real time, so a frame time of zero or less is replaced by 1/60 s to
    // keep the fixed step on.
    if (o.fixedStep) fixedStep_ = o.headlessFrameTime > 0 ? o.headlessFrameTime : 1.0f / 60.0f;
    return true;
  }

  bool windowed() const override { return true; }

  // Empties SDL's queue each call. A quit event does not cut the loop short: the events behind it
  // are still handled, and false is returned afterwards. Quit and size changes are dealt with here
  // and do not reach events_.
  bool PumpEvents() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) {
        if (onPause) onPause(true);
        quit_ = true;
      } else if (e.type == SDL_WINDOWEVENT &&
                 (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
        UpdateScreenSize();
      } else {
        events_.Handle(e);
      }
    }
    return !quit_;
  }

  void WaitInBackground() override {
#ifndef __EMSCRIPTEN__
    // With a null event SDL leaves what arrived in its queue, so the next PumpEvents still sees
    // it. The wait ends after 100 ms at the latest.
    SDL_WaitEventTimeout(nullptr, 100);
#endif
    // In the browser a hidden page gets no frames at all; waiting would only hold the page up.
  }

  float FrameDelta() override {
    // The clock advances even when the fixed step is returned, because EndFrame measures its sleep
    // from clock_.last().
    float real = clock_.Next(Clock::now());
    return fixedStep_ > 0 ? fixedStep_ : real;
  }

  void EndFrame() override {
    // Must come before the swap, after which the back buffer's contents are undefined.
    TakeDueScreenshot(true);
    SDL_GL_SwapWindow(window_);
#ifndef __EMSCRIPTEN__  // the browser paces the frames itself; sleeping would block the page
    if (Time::targetFrameRate > 0) {
      // Counts from the frame's clock reading, not from now, so work already done shortens the
      // sleep: at a target of 50 a frame has 20 ms, and one that took 12 sleeps about 8.
      auto due = clock_.last() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / Time::targetFrameRate));
      if (Clock::now() < due) std::this_thread::sleep_until(due);
    }
#endif
  }

 private:
  void UpdateScreenSize() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    SDL_GetWindowSize(window_, &ww, &wh);
    // An empty drawable leaves the last real size in place, so Screen does not drop to zero.
    if (dw > 0 && dh > 0) {
      Screen::width = dw;
      Screen::height = dh;
    }
    // Drawable pixels per window unit: a 1080 wide drawable in a 540 wide window gives 2. A window
    // size of zero gives 1 instead of dividing by it.
    events_.SetScale(ww > 0 ? static_cast<float>(dw) / ww : 1.0f, wh > 0 ? static_cast<float>(dh) / wh : 1.0f);
  }
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool sdlStarted_ = false;
  SdlEvents events_;
  FrameClock clock_;
  int lifecycleListener_ = 0;
  float fixedStep_ = 0;
};

}  // namespace

std::unique_ptr<Platform> CreateWindowPlatform(const PlatformOptions& o, std::string* error) {
  auto p = std::make_unique<WindowPlatform>();
  // On failure p is destroyed on return, and its destructor releases whatever Start had already
  // opened.
  if (!p->Start(o, error)) return nullptr;
  return p;
}

}  // namespace engine
