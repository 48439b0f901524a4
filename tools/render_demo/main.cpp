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
#include "tools/demo_window/DemoWindow.h"

using namespace engine;

int main(int argc, char** argv) {
  CLI::App app{"Draws the renderer's test scene"};
  demo_window::WindowOptions w;
  std::string assets = SMK_ASSETS_DIR;
  w.AddScreenTo(app);
  w.AddScreenshotTo(app);
  w.AddFramesTo(app, "stop after N frames (0: until closed, or after the screenshot)");
  w.AddHeadlessTo(app);
  app.add_option("--assets", assets, "assets folder");
  CLI11_PARSE(app, argc, argv);

  int exitCode = 0;
  auto platform = demo_window::OpenWindow("render_demo", w, &exitCode);
  if (!platform) return exitCode;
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

  return demo_window::RunUntilScreenshot("render_demo", *platform, w);
}
