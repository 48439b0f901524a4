// name_label_demo: the name label's controls driving a character's bubble. A panel near the top
// holds the title toggles and the name drop-down; below, a character carries the bubble. The
// script taps "Your" at frame 15, opens the name list at frame 25 and taps "Bob" at frame 45;
// the bubble follows every change (OnLabelUpdated).
//
//   name_label_demo [--screen 540x960] [--out label] [--shots 10,35,60] [--assets DIR]
//
// Each entry of --shots writes <out>-<frame>.png.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "characters/NameBubble.h"
#include "characters/NameLabelPanel.h"
#include "core/PrefsData.h"
#include "engine/core/Clone.h"
#include "engine/core/Time.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RendererComponent.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilders.h"
#include "tools/demo_window/DemoWindow.h"

using namespace engine;
using namespace Torvik::Smackaroo::Scripts;

int main(int argc, char** argv) {
  CLI::App app{"The name label's title toggles and name list, and the bubble they letter"};
  demo_window::WindowOptions w;
  std::string out = "label", shots = "10,35,60", assets = SMK_ASSETS_DIR;
  w.AddScreenTo(app);
  app.add_option("--out", out, "screenshot file prefix");
  app.add_option("--shots", shots, "comma-separated frame numbers of the screenshots");
  app.add_option("--assets", assets, "assets folder");
  CLI11_PARSE(app, argc, argv);

  int exitCode = 0;
  auto platform = demo_window::OpenWindow("name_label_demo", w, &exitCode);
  if (!platform) return exitCode;
  Resources::SetRoot(std::filesystem::path(assets) / "Resources");
  EnsureProjectSettings();
  Helpers::PrefsData::SelectedTitle = std::string("My");
  Helpers::PrefsData::SelectedPunchingName = std::string("Ann");

  SceneObject* cam = SceneObject::Create("Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition({0, 1.6f, -6.2f});
  cam->transform()->LookAt({0, 2.05f, 0});
  auto* camera = cam->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = {0.49f, 0.78f, 0.89f, 1};
  camera->fieldOfView = 50;
  SceneObject* sun = SceneObject::Create("Sun");
  sun->transform()->SetEulerAngles({45, -25, 0});
  sun->AddComponent<Light>()->intensity = 1.1f;
  SceneObject* tmpl = Resources::LoadTemplate("Characters/Alien");
  if (!tmpl) {
    std::cerr << "name_label_demo: the character template did not load\n";
    return 1;
  }
  SceneObject* character = Instantiate(tmpl, Vec3{0, 0, 0}, Quat::Euler(0, 180, 0));
  character->GetComponent<Components::NameBubble>()->ActivateNameLabel(nullptr);

  // The game's own name row (the settings screen's), on a panel of the game's 1080x1920 canvas.
  RectTransform* canvas = ui::CreateCanvas("Canvas", {1080, 1920});
  Image* panel = ui::CreateImage("NameLabelPanel", canvas, {900, 340}, {0.12f, 0.16f, 0.24f, 0.92f});
  panel->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
  panel->rectTransform()->SetPivot({0.5f, 1});
  panel->rectTransform()->SetAnchoredPosition({0, -480});  // the list opens upwards
  auto* row = panel->sceneObject()->AddComponent<Ui::NameLabelPanel>();
  Ui::TitleSelection* titles = row->titles();
  Ui::NameDropDown* names = row->nameDropDown();

  Time::targetFrameRate = 60;
  demo_window::ShotSeries series(*platform, out, demo_window::FrameList(shots));
  while (platform->RunFrame()) {
    if (Time::frameCount == 15) titles->yourToggle->SetIsOn(true);  // as a tap on "Your"
    if (Time::frameCount == 25) names->Show();
    if (Time::frameCount == 45) names->OnItemClicked(1);  // a tap on "Bob"
    series.Advance();
    if (series.done()) break;
  }
  return 0;
}
