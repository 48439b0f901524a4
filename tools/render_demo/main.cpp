// render_demo: opens the renderer's test scene (assets/TestScenes/RenderTest.scene.json) — a lit
// cube and sphere, fog, two cameras with different viewports and culling masks, a polyline, a
// particle burst and 3D text — and optionally writes a screenshot.
//
//   render_demo [--screen 540x960] [--screenshot out.png] [--screenshot-frame 10] [--frames N]
//               [--headless] [--assets DIR]
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Document.h"
#include "engine/data/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

int main(int argc, char** argv) {
  CLI::App app{"Draws the renderer's test scene"};
  std::string screen = "540x960", shot, assets = SMK_ASSETS_DIR;
  int64_t shotFrame = 10, frames = 0;
  bool headless = false;
  app.add_option("--screen", screen, "window size WxH");
  app.add_option("--screenshot", shot, "write a PNG of the back buffer");
  app.add_option("--screenshot-frame", shotFrame, "frame number of the screenshot");
  app.add_option("--frames", frames, "stop after N frames (0: until closed, or after the screenshot)");
  app.add_flag("--headless", headless, "no window (no screenshot possible)");
  app.add_option("--assets", assets, "assets folder");
  CLI11_PARSE(app, argc, argv);

  PlatformOptions o;
  std::string err;
  if (!Platform::ParseScreenSize(screen, o.width, o.height, &err)) {
    std::cerr << "render_demo: " << err << "\n";
    return 2;
  }
  o.headless = headless;
  o.title = "render_demo";
  o.screenshotPath = shot;
  o.screenshotFrame = shotFrame;
  auto platform = Platform::Create(o, &err);
  if (!platform) {
    std::cerr << "render_demo: " << err << "\n";
    return 1;
  }
  Resources::SetRoot(std::filesystem::path(assets) / "Resources");
  DocumentError derr;
  auto doc = ParseDocumentFile(std::filesystem::path(assets) / "TestScenes" / "RenderTest.scene.json", &derr);
  if (!doc) {
    std::cerr << "render_demo: " << derr.ToString() << "\n";
    return 1;
  }
  doc->Instantiate(World::Get().activeScene());
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::Linear;
  RenderSettings::fogColor = {0.6f, 0.62f, 0.7f, 1};
  RenderSettings::fogStartDistance = 8;
  RenderSettings::fogEndDistance = 30;
  Time::targetFrameRate = 60;

  while (platform->RunFrame()) {
    if (frames > 0 && Time::frameCount >= frames) break;
    if (frames == 0 && !shot.empty() && !platform->screenshotPending()) break;
  }
  if (!shot.empty() && !platform->screenshotTaken()) {
    std::cerr << "render_demo: screenshot not written: " << platform->screenshotError() << "\n";
    return 1;
  }
  return 0;
}
