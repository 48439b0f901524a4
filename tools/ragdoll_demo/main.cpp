// ragdoll_demo: a small stage with characters made from the game's character template, to look
// at them and at what the weapons do to them. Three characters stand facing the camera, with a
// placeholder figure beside them; at --act-frame the middle one is punched backwards into a
// ragdoll, the left one is frozen in ice (and shattered half a second later) and the right one
// gets acid on it (it dissolves a second later); the placeholder turns into its ragdoll.
//
//   ragdoll_demo [--screen 540x960] [--shots 30,75,110] [--out shot] [--act-frame 40]
//                [--frames N] [--headless] [--assets DIR]
//
// Each entry of --shots writes <out>-<frame>.png (window front end only).
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <vector>

#include "characters/AlienProfile.h"
#include "characters/ReceiverRagdoll.h"
#include "characters/DamageReceiverRagDoll.h"
#include "engine/core/Clone.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RendererComponent.h"
#include "tools/demo_window/DemoWindow.h"

using namespace engine;
using Torvik::Smackaroo::Scripts::Components::AlienProfile;
using Torvik::Smackaroo::Scripts::Components::DamageReceiverRagDoll;
using Torvik::Smackaroo::Scripts::Components::ReceiverRagdoll;

namespace {

ReceiverRagdoll* PartOf(AlienProfile* alien, const std::string& name) {
  for (ReceiverRagdoll* r : alien->sceneObject()->GetComponentsInChildren<ReceiverRagdoll>(true))
    if (r->name() == name) return r;
  return nullptr;
}

AlienProfile* Spawn(Vec3 at) {
  SceneObject* tmpl = Resources::LoadTemplate("Characters/Alien");
  if (!tmpl) return nullptr;
  // Facing the camera, which looks along +z.
  return Instantiate(tmpl, at, Quat::Euler(0, 180, 0))->GetComponent<AlienProfile>();
}

void BuildStage() {
  SceneObject* cam = SceneObject::Create("Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition({0.5f, 2.2f, -8.5f});
  cam->transform()->LookAt({0.5f, 0.7f, 0});
  auto* camera = cam->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = {0.49f, 0.78f, 0.89f, 1};
  camera->fieldOfView = 50;

  SceneObject* sun = SceneObject::Create("Sun");
  sun->transform()->SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>()->intensity = 1.1f;

  SceneObject* ground = SceneObject::Create("Ground");
  ground->SetTag("Ground");
  auto* box = ground->AddComponent<BoxCollider>();
  box->center = {0, -0.5f, 0};
  box->size = {40, 1, 40};
  ground->AddComponent<MeshFilter>()->SetMesh(Resources::Load<Mesh>("Meshes/Plane"));
  auto* r = ground->AddComponent<MeshRenderer>();
  static Material stage;
  stage.SetColor({0.62f, 0.58f, 0.5f, 1});
  r->SetMaterial(&stage);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Characters of the game's template, knocked down, frozen and dissolved"};
  demo_window::WindowOptions w;
  std::string shots, out = "ragdoll", assets = SMK_ASSETS_DIR;
  int64_t actFrame = 40;
  w.AddScreenTo(app);
  app.add_option("--shots", shots, "comma-separated frame numbers to take screenshots at");
  app.add_option("--out", out, "screenshot file prefix");
  app.add_option("--act-frame", actFrame, "frame at which the weapons act");
  w.AddFramesTo(app, "stop after N frames (0: until closed, or after the last shot)");
  app.add_flag("--headless", w.headless, "no window (no screenshots)");
  app.add_option("--assets", assets, "assets folder");
  CLI11_PARSE(app, argc, argv);

  int exitCode = 0;
  auto platform = demo_window::OpenWindow("ragdoll_demo", w, &exitCode);
  if (!platform) return exitCode;
  Resources::SetRoot(std::filesystem::path(assets) / "Resources");
  EnsureProjectSettings();
  BuildStage();
  AlienProfile* left = Spawn({-1.3f, 0, 0});
  AlienProfile* middle = Spawn({0, 0, 0});
  AlienProfile* right = Spawn({1.3f, 0, 0});
  SceneObject* figureTmpl = Resources::LoadTemplate("Characters/PlaceholderFigure");
  DamageReceiverRagDoll* figure = figureTmpl
      ? Instantiate(figureTmpl, Vec3{2.4f, 0, 1.2f}, Quat::Euler(0, 200, 0))->GetComponent<DamageReceiverRagDoll>()
      : nullptr;
  if (!left || !middle || !right) {
    std::cerr << "ragdoll_demo: the character template did not load\n";
    return 1;
  }
  Time::targetFrameRate = 60;

  demo_window::ShotSeries series(*platform, out, demo_window::FrameList(shots));
  while (platform->RunFrame()) {
    if (Time::frameCount == actFrame) {
      PartOf(middle, "Spine")->Hit({0, 0.15f, 0.5f});
      PartOf(left, "Head")->Freeze();
      PartOf(right, "UpperArm_L")->ApplyAcid();
      if (figure) figure->Hit({0.15f, 0.1f, 0.4f});
    }
    if (Time::frameCount == actFrame + 30) PartOf(left, "Spine")->Hit({0, 0, 0.5f});
    series.Advance();
    if (w.frames > 0 && Time::frameCount >= w.frames) break;
    if (w.frames == 0 && !series.empty() && series.done()) break;
  }
  return 0;
}
