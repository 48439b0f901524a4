#pragma once
// Front ends: the window (SDL2 + OpenGL 3.3 core or ES 3.0) and headless (no window, no GPU). Both set
// engine::Screen the same way, so every viewport and camera ray is identical for the same size.
//
// A program's loop is:
//   auto platform = Platform::Create(options, &error);   // null + error if the window fails
//   while (platform->RunFrame()) { ... stop when done ... }
// RunFrame = PumpEvents (window input -> Input's queue, resize, close, background and back) +
// World::Frame(FrameDelta()) + EndFrame (due screenshot, present, frame-rate sleep). While the
// app is in the background (AppLifecycle) RunFrame runs no world frame.
//
// Timing: the window measures real time between frames (vsync on by default) and sleeps to
// honour Time::targetFrameRate when it is above 0; headless steps a fixed frame time (1/60 s by
// default) and never sleeps, so a headless run with the same input repeats exactly.
//
// Screenshots: RequestScreenshot(path, frame) writes the back buffer as PNG at the end of the
// first frame whose Time::frameCount reaches `frame`, before it is presented. Headless front ends
// have no back buffer: the request fails with a logged error (screenshotError()).
// Under Xvfb with Mesa's software renderer no settings are needed; if the driver refuses a 3.3
// core context, LIBGL_ALWAYS_SOFTWARE=1 selects llvmpipe. PlatformOptions::gles (the game's
// --gles) asks for OpenGL ES 3.0 instead, as a phone has; SMK_GLES=1 in the environment does
// the same for every window (the screenshot tests run once each way).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Screen.h"

namespace engine {

struct PlatformOptions {
  bool headless = false;
  int width = 540;   // portrait phone-like default
  int height = 960;
  std::string title = "Smackaroo";
  bool vsync = true;
  bool resizable = true;
  float headlessFrameTime = 1.0f / 60.0f;
  bool gles = false;        // window: an OpenGL ES 3.0 context instead of desktop 3.3 core
  bool fixedStep = false;   // window: step headlessFrameTime every frame, as headless does, so a
                            // windowed run repeats exactly (pictures to compare)
  SafeAreaInsets safeArea;  // stands in for a phone's; pixels of the drawable
  // Optional: started by Create when set.
  std::string recordPath;
  std::string replayPath;
  std::string screenshotPath;
  int64_t screenshotFrame = -1;  // -1 with a path: the first frame
};

class Platform {
 public:
  // The chosen front end, ready to run; null and *error when it cannot start (no display, no
  // OpenGL 3.3, an unreadable replay file, ...).
  static std::unique_ptr<Platform> Create(const PlatformOptions& options, std::string* error = nullptr);
  virtual ~Platform();

  virtual bool windowed() const = 0;
  // Window events into Input's queue; false once quitting was asked for.
  virtual bool PumpEvents() = 0;
  // Seconds to pass to World::Frame for the coming frame.
  virtual float FrameDelta() = 0;
  // Takes a due screenshot, presents, and paces the frame rate.
  virtual void EndFrame() = 0;
  // RunFrame in the background: no world frame; the window waits a little for events.
  virtual void WaitInBackground() {}

  bool RunFrame();

  void RequestScreenshot(const std::string& path, int64_t frame);
  bool screenshotPending() const { return !shotPath_.empty(); }
  bool screenshotTaken() const { return shotTaken_; }
  const std::string& screenshotError() const { return shotError_; }

  // Test hook: the next frame passes `seconds` more to World::Frame, as after a long stall of
  // the device (a frame that covers several fixed steps).
  void StallNextFrame(float seconds) { stall_ += seconds; }

  void RequestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // Called with true when the app goes to the background or is minimised, false when back,
  // and with true before the window closes. The store needs nothing from it: AppLifecycle
  // commits it on the way to the background.
  std::function<void(bool paused)> onPause;

  // "540x960" -> 540, 960. False (and *error) for anything else or sizes outside 16..16384.
  static bool ParseScreenSize(std::string_view text, int& width, int& height, std::string* error = nullptr);
  // "0,88,0,68" -> left, top, right, bottom insets. False (and *error) unless four whole numbers
  // 0..16384 separated by commas.
  static bool ParseSafeArea(std::string_view text, int (&insets)[4], std::string* error = nullptr);

 protected:
  Platform() = default;
  // Writes the due screenshot (window front end: the back buffer is ready).
  void TakeDueScreenshot(bool canRead);
  bool quit_ = false;

 private:
  float stall_ = 0;
  std::string shotPath_;
  int64_t shotFrame_ = -1;
  bool shotTaken_ = false;
  std::string shotError_;
};

}  // namespace engine
