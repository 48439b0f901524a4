// ui_demo: the UI module's demo screen (panel, buttons, toggles, fills, text and an open
// drop-down) in a window, optionally written to a PNG.
//
//   ui_demo [--screen 540x960] [--screenshot out.png] [--screenshot-frame 30] [--frames N] [--headless]
#include <CLI/CLI.hpp>

#include <iostream>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "tools/ui_demo/UIDemoScene.h"

using namespace engine;

int main(int argc, char** argv) {
  CLI::App app{"Shows the UI demo screen"};
  std::string screen = "540x960", shot;
  int64_t shotFrame = 30, frames = 0;
  bool headless = false;
  app.add_option("--screen", screen, "window size WxH");
  app.add_option("--screenshot", shot, "write a PNG of the back buffer");
  app.add_option("--screenshot-frame", shotFrame, "frame number of the screenshot");
  app.add_option("--frames", frames, "stop after N frames (0: until closed, or after the screenshot)");
  app.add_flag("--headless", headless, "no window (no screenshot possible)");
  CLI11_PARSE(app, argc, argv);

  PlatformOptions o;
  std::string err;
  if (!Platform::ParseScreenSize(screen, o.width, o.height, &err)) {
    std::cerr << "ui_demo: " << err << "\n";
    return 2;
  }
  o.headless = headless;
  o.title = "ui_demo";
  o.screenshotPath = shot;
  o.screenshotFrame = shotFrame;
  auto platform = Platform::Create(o, &err);
  if (!platform) {
    std::cerr << "ui_demo: " << err << "\n";
    return 1;
  }
  uidemo::UIDemo demo = uidemo::BuildUIDemo();
  demo.dropdown->Show();
  Time::targetFrameRate = 60;

  while (platform->RunFrame()) {
    if (frames > 0 && Time::frameCount >= frames) break;
    if (frames == 0 && !shot.empty() && !platform->screenshotPending()) break;
  }
  if (!shot.empty() && !platform->screenshotTaken()) {
    std::cerr << "ui_demo: screenshot not written: " << platform->screenshotError() << "\n";
    return 1;
  }
  return 0;
}
