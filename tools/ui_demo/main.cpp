// ui_demo: the UI module's demo screen (panel, buttons, toggles, fills, text and an open
// drop-down) in a window, optionally written to a PNG.
//
//   ui_demo [--screen 540x960] [--screenshot out.png] [--screenshot-frame 30] [--frames N] [--headless]
#include <CLI/CLI.hpp>

#include <iostream>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "tools/demo_window/DemoWindow.h"
#include "tools/ui_demo/UIDemoScene.h"

using namespace engine;

int main(int argc, char** argv) {
  CLI::App app{"Shows the UI demo screen"};
  demo_window::WindowOptions w;
  w.screenshotFrame = 30;
  w.AddScreenTo(app);
  w.AddScreenshotTo(app);
  w.AddFramesTo(app, "stop after N frames (0: until closed, or after the screenshot)");
  w.AddHeadlessTo(app);
  CLI11_PARSE(app, argc, argv);

  int exitCode = 0;
  auto platform = demo_window::OpenWindow("ui_demo", w, &exitCode);
  if (!platform) return exitCode;
  uidemo::UIDemo demo = uidemo::BuildUIDemo();
  demo.dropdown->Show();
  Time::targetFrameRate = 60;

  return demo_window::RunUntilScreenshot("ui_demo", *platform, w);
}
