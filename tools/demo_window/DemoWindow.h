// What every small demo program does around its scene: open the window from the common
// options, take screenshots at the frames asked for, and stop when they are written.
// Header only: the folder has no main.cpp, so it is not a tool of its own.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

namespace demo_window {

// The options the demos share; each demo adds its own to the same CLI::App.
struct WindowOptions {
  std::string screen = "540x960";
  bool headless = false;
  std::string screenshot;  // one screenshot (--screenshot), or none
  int64_t screenshotFrame = 10;
  int64_t frames = 0;  // stop after this many frames; 0: until closed or the screenshots are done

  void AddScreenTo(CLI::App& app) { app.add_option("--screen", screen, "window size WxH"); }
  void AddHeadlessTo(CLI::App& app) { app.add_flag("--headless", headless, "no window (no screenshot possible)"); }
  void AddScreenshotTo(CLI::App& app) {
    app.add_option("--screenshot", screenshot, "write a PNG of the back buffer");
    app.add_option("--screenshot-frame", screenshotFrame, "frame number of the screenshot");
  }
  void AddFramesTo(CLI::App& app, const char* help) { app.add_option("--frames", frames, help); }
};

// "10,35,60" -> {10, 35, 60}; empty entries are skipped.
inline std::vector<int64_t> FrameList(const std::string& csv) {
  std::vector<int64_t> frames;
  std::stringstream ss(csv);
  for (std::string item; std::getline(ss, item, ',');)
    if (!item.empty()) frames.push_back(std::stoll(item));
  return frames;
}

// Opens the demo's window (or headless front end); on failure prints "<name>: <why>" and sets
// *exitCode (2 for a bad --screen, 1 for a window that would not open).
inline std::unique_ptr<engine::Platform> OpenWindow(const char* name, const WindowOptions& w, int* exitCode) {
  engine::PlatformOptions o;
  std::string err;
  if (!engine::Platform::ParseScreenSize(w.screen, o.width, o.height, &err)) {
    std::cerr << name << ": " << err << "\n";
    *exitCode = 2;
    return nullptr;
  }
  o.headless = w.headless;
  o.title = name;
  o.screenshotPath = w.screenshot;
  o.screenshotFrame = w.screenshotFrame;
  auto platform = engine::Platform::Create(o, &err);
  if (!platform) {
    std::cerr << name << ": " << err << "\n";
    *exitCode = 1;
  }
  return platform;
}

// Runs frames until --frames is reached or, without it, until the one screenshot is written;
// returns the exit code (1 when a screenshot was asked for and not written).
inline int RunUntilScreenshot(const char* name, engine::Platform& platform, const WindowOptions& w) {
  while (platform.RunFrame()) {
    if (w.frames > 0 && engine::Time::frameCount >= w.frames) break;
    if (w.frames == 0 && !w.screenshot.empty() && !platform.screenshotPending()) break;
  }
  if (!w.screenshot.empty() && !platform.screenshotTaken()) {
    std::cerr << name << ": screenshot not written: " << platform.screenshotError() << "\n";
    return 1;
  }
  return 0;
}

// A series of screenshots <prefix>-<frame>.png, asked for one after the other.
class ShotSeries {
 public:
  ShotSeries(engine::Platform& platform, std::string prefix, std::vector<int64_t> frames)
      : platform_(platform), prefix_(std::move(prefix)), frames_(std::move(frames)) {
    RequestNext();
  }
  // Call once a frame: asks for the next screenshot once the last one is written.
  void Advance() {
    if (next_ < frames_.size() && platform_.screenshotTaken() && !platform_.screenshotPending()) {
      ++next_;
      RequestNext();
    }
  }
  bool empty() const { return frames_.empty(); }
  bool done() const { return next_ >= frames_.size(); }

 private:
  void RequestNext() {
    if (next_ < frames_.size())
      platform_.RequestScreenshot(prefix_ + "-" + std::to_string(frames_[next_]) + ".png", frames_[next_]);
  }
  engine::Platform& platform_;
  std::string prefix_;
  std::vector<int64_t> frames_;
  size_t next_ = 0;
};

}  // namespace demo_window
