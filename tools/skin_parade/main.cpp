// skin_parade: eleven characters of the game's template in a row, each wearing one of the
// eleven skins (Simple .. Japanese, left to right), to look at the skin props at phone size.
// With --bubble the middle one also carries the name bubble ("Your" + --name).
//
//   skin_parade [--screen 960x540] [--out parade.png] [--frame 20] [--bubble] [--name Bob]
//               [--columns 11] [--assets DIR]
//
// With fewer columns the characters stand in rows, front to back (--screen 540x960 --columns 4
// shows them at phone size).
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "characters/AlienProfile.h"
#include "characters/CharacterSkinHandler.h"
#include "characters/NameBubble.h"
#include "core/PlayerPrefsHandler.h"
#include "core/PrefsData.h"
#include "engine/core/Clone.h"
#include "engine/core/Time.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RendererComponent.h"
#include "shop/SkinUnlockingManager.h"

using namespace engine;
using namespace Torvik::Smackaroo::Scripts;

// Exit codes: 2 for a screen size that does not parse, 1 when the platform or the character
// template fails, 0 after the frame loop. CLI11_PARSE itself returns from main on --help or a bad
// option.
int main(int argc, char** argv) {
  CLI::App app{"The eleven character skins side by side"};
  std::string screen = "960x540", out = "parade.png", assets = SMK_ASSETS_DIR, name = "Bob";
  int64_t frame = 20;
  int columns = 11;
  bool bubble = false;
  app.add_option("--screen", screen, "window size WxH");
  app.add_option("--out", out, "screenshot file");
  app.add_option("--frame", frame, "frame of the screenshot");
  app.add_flag("--bubble", bubble, "the middle character carries the name bubble");
  app.add_option("--name", name, "name on the bubble");
  // The lower bound also guards the arithmetic below, where columns is a divisor for rows, row and
  // col.
  app.add_option("--columns", columns, "characters per row")->check(CLI::Range(1, 11));
  app.add_option("--assets", assets, "assets folder");
  CLI11_PARSE(app, argc, argv);

  PlatformOptions o;
  std::string err;
  if (!Platform::ParseScreenSize(screen, o.width, o.height, &err)) {
    std::cerr << "skin_parade: " << err << "\n";
    return 2;
  }
  o.title = "skin_parade";
  auto platform = Platform::Create(o, &err);
  if (!platform) {
    std::cerr << "skin_parade: " << err << "\n";
    return 1;
  }
  // The root must be set before the first Resources::Load; the ground mesh, the skin data and the
  // character template all come from below it.
  Resources::SetRoot(std::filesystem::path(assets) / "Resources");
  EnsureProjectSettings();

  SceneObject* cam = SceneObject::Create("Camera");
  cam->SetTag("MainCamera");
  // Division rounded up, so a partly filled last row counts: 4 columns give 14 / 4 = 3 rows, 11
  // columns give 21 / 11 = 1.
  const int rows = (11 + columns - 1) / columns;
  const float spacing = 0.72f, rowDepth = 1.6f;
  const float wide = columns * spacing, deep = (rows - 1) * rowDepth;
  const float aspect = static_cast<float>(o.width) / static_cast<float>(o.height);
  // The camera backs off far enough for whichever needs more room, the width of a row or the depth
  // of all rows. At 960x540 with 11 columns the width decides (about 5.29 against 2.9); at 540x960
  // with 4 columns the depth does (6.42 against about 5.85). The last 1.0 is added in both cases.
  const float distance = std::max(wide / aspect * 0.85f + 1.5f, 2.9f + deep * 1.1f) + 1.0f;
  cam->transform()->SetPosition({0, 1.9f + deep * 1.9f, -distance});
  cam->transform()->LookAt({0, 1.0f, deep * 0.45f});
  auto* camera = cam->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = {0.49f, 0.78f, 0.89f, 1};
  camera->fieldOfView = 40;
  SceneObject* sun = SceneObject::Create("Sun");
  sun->transform()->SetEulerAngles({45, -25, 0});
  sun->AddComponent<Light>()->intensity = 1.1f;
  SceneObject* ground = SceneObject::Create("Ground");
  ground->AddComponent<MeshFilter>()->SetMesh(Resources::Load<Mesh>("Meshes/Plane"));
  // The renderer is handed a pointer, so the material has static storage and outlives main's
  // locals, the platform among them.
  static Material stage;
  stage.SetColor({0.62f, 0.58f, 0.5f, 1});
  ground->AddComponent<MeshRenderer>()->SetMaterial(&stage);

  SceneObject* shop = SceneObject::Create("SkinUnlockingManager");
  // The object is inactive while the component is added, so skinsPropsData is already set when it
  // becomes active.
  shop->SetActive(false);
  shop->AddComponent<Managers::SkinUnlockingManager>()->skinsPropsData =
      Resources::Load<ScriptableData::SkinsPropsData>("Data/SkinsPropsData");
  shop->SetActive(true);

  Helpers::PrefsData::SelectedTitle = std::string("Your");
  Helpers::PrefsData::SelectedPunchingName = name;
  SceneObject* tmpl = Resources::LoadTemplate("Characters/Alien");
  if (!tmpl) {
    std::cerr << "skin_parade: the character template did not load\n";
    return 1;
  }
  for (int i = 0; i < 11; ++i) {
    const int row = i / columns, col = i % columns;
    // The last row may be short: with 4 columns, row 2 holds 11 - 8 = 3 characters.
    const int inRow = std::min(columns, 11 - row * columns);
    // Each row is centred on x = 0 by its own count, so three characters stand at -0.72, 0 and
    // 0.72. Rows grow towards positive z, away from the camera at negative z.
    Vec3 at{(col - (inRow - 1) * 0.5f) * spacing, 0, row * rowDepth};
    SceneObject* c = Instantiate(tmpl, at, Quat::Euler(0, 180, 0));
    // The skin is picked through a shared setting, not an argument, so it has to be written before
    // this character's ActivateSkin. The cast relies on the enum values 0 to 10 being the eleven
    // skins.
    Helpers::PlayerPrefsHandler::CurrentSkinType = static_cast<Enums::SkinType>(i);
    c->GetComponent<Components::CharacterSkinHandler>()->ActivateSkin(nullptr);
    // Index 5 is the middle of 0 to 10. With fewer columns it need not be mid-row: 4 columns put
    // it in row 1, column 1.
    if (bubble && i == 5) c->GetComponent<Components::NameBubble>()->ActivateNameLabel(nullptr);
  }
  Time::targetFrameRate = 60;
  platform->RequestScreenshot(out, frame);
  // The loop ends when RunFrame returns false, or once the screenshot is taken and none is
  // pending.
  while (platform->RunFrame())
    if (platform->screenshotTaken() && !platform->screenshotPending()) break;
  return 0;
}
