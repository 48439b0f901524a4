// card_renders: draws the picture of one shop card from the game's own models and writes it
// as a PNG (assets/Resources/Renders/<name>.png, loaded by the shop cards and the feature panel).
//
//   card_renders --weapon Canon --out assets/Resources/Renders/Punch_Canon.png
//   card_renders --skin Viking --out assets/Resources/Renders/Skin_Viking.png
//   tools/card_renders/render_all.sh build     (every card, under Xvfb when there is no display)
//
// A weapon is its object in the game scene (the controller object and the arm models under it);
// a skin is the character template dressed in that skin by its skin handler. Only what draws is kept: the copy is
// made under an inactive parent, every other component is removed, and then it is shown, so no
// game code runs. The camera frames the model's bounds from a three-quarter view.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

#include <nlohmann/json.hpp>

#include "characters/CharacterSkinHandler.h"
#include "core/PlayerPrefsHandler.h"
#include "core/PunchType.h"
#include "core/SkinType.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Document.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RendererComponent.h"
#include "shop/SkinUnlockingManager.h"

using namespace engine;
namespace fs = std::filesystem;
using Torvik::Smackaroo::Scripts::Enums::PunchType;
using Torvik::Smackaroo::Scripts::Enums::SkinType;

namespace {

const Color kCardColor{0.17f, 0.21f, 0.35f, 1};

// The scene object id of each weapon's rig in the game scene (the weapon table's controllerObject).
std::string WeaponObjectId(const std::string& weapon) {
  for (const auto& w : smk::weapon_table::kWeapons)
    if (weapon == w.name) return w.controllerObject;
  return "ctl" + weapon;
}

bool Draws(const std::string& cls) { return cls == "MeshFilter" || cls == "MeshRenderer" || cls == "SkinnedMeshRenderer"; }

// Removes every component that does not draw, deepest first.
void KeepOnlyWhatDraws(SceneObject* o) {
  for (int i = o->transform()->childCount() - 1; i >= 0; --i) KeepOnlyWhatDraws(o->transform()->GetChild(i)->sceneObject());
  std::vector<Component*> all = o->GetComponents<Component>();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    const std::string& cls = (*it)->GetClass().name;
    if (cls == "Transform" || Draws(cls)) continue;
    DestroyImmediate(*it);
  }
  o->SetLayer(0);
}

bool BoundsOf(SceneObject* root, Bounds& out) {
  bool any = false;
  Vec3 lo, hi;
  for (RendererComponent* r : root->GetComponentsInChildren<RendererComponent>()) {
    if (!r->HasContent()) continue;
    Bounds b = r->worldBounds();
    if (!any) {
      lo = b.min();
      hi = b.max();
      any = true;
    } else {
      lo = {std::min(lo.x, b.min().x), std::min(lo.y, b.min().y), std::min(lo.z, b.min().z)};
      hi = {std::max(hi.x, b.max().x), std::max(hi.y, b.max().y), std::max(hi.z, b.max().z)};
    }
  }
  out.center = (lo + hi) * 0.5f;
  out.extents = (hi - lo) * 0.5f;
  return any;
}


// The same on a scene document's object, before it is made: references into the rest of the
// scene would not resolve.
void KeepOnlyDrawingComponents(nlohmann::json& o) {
  if (o.contains("components")) {
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& c : o["components"])
      if (Draws(c.value("class", ""))) kept.push_back(c);
    o["components"] = kept;
  }
  if (o.contains("children"))
    for (auto& child : o["children"]) KeepOnlyDrawingComponents(child);
}

// The weapon's object from the game scene, as a document of its own.
SceneObject* LoadWeapon(const fs::path& assets, const std::string& weapon, Transform* parent, std::string& err) {
  std::ifstream in(assets / "Scenes" / "Game.scene.json");
  nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  if (!scene.is_object()) {
    err = "the game scene cannot be read";
    return nullptr;
  }
  for (const auto& o : scene["objects"]) {
    if (o.value("id", "") != WeaponObjectId(weapon)) continue;
    nlohmann::json copy = o;
    copy["active"] = true;
    KeepOnlyDrawingComponents(copy);  // the controllers refer to the rest of the scene
    nlohmann::json doc = {{"objects", nlohmann::json::array({copy})}};
    DocumentError derr;
    auto parsed = ParseDocumentText(doc.dump(), "Game.scene.json#" + weapon, &derr);
    if (!parsed) {
      err = derr.ToString();
      return nullptr;
    }
    std::vector<SceneObject*> made = parsed->Instantiate(World::Get().activeScene());
    if (made.empty()) break;
    made[0]->transform()->SetParent(parent, false);
    return made[0];
  }
  err = "no object \"" + WeaponObjectId(weapon) + "\" in the game scene";
  return nullptr;
}

SceneObject* LoadSkin(const std::string& skin, Transform* parent, std::string& err) {
  int64_t value = 0;
  EnumInfoOf<SkinType>().ValueOf(skin, value);
  SceneObject* original = Resources::LoadTemplate("Characters/Alien");
  if (!original) {
    err = "no character template Characters/Alien";
    return nullptr;
  }
  // The skin manager's prop lookup dresses the character the way the game does.
  SceneObject* manager = SceneObject::Create("SkinUnlockingManager");
  manager->SetActive(false);
  manager->AddComponent<Torvik::Smackaroo::Scripts::Managers::SkinUnlockingManager>()->skinsPropsData =
      Resources::Load<Torvik::Smackaroo::Scripts::ScriptableData::SkinsPropsData>("Data/SkinsPropsData");
  manager->SetActive(true);
  SceneObject* c = Instantiate(original);  // made active: the handler dresses a live character
  Torvik::Smackaroo::Scripts::Helpers::PlayerPrefsHandler::CurrentSkinType = static_cast<SkinType>(value);
  if (auto* handler = c->GetComponent<Torvik::Smackaroo::Scripts::Components::CharacterSkinHandler>())
    handler->ActivateSkin(nullptr);
  else
    err = "the character template has no skin handler";
  c->transform()->SetParent(parent, false);
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws one shop card picture from the game's models"};
  std::string weapon, skin, out, assets = SMK_ASSETS_DIR;
  int size = 256;
  app.add_option("--weapon", weapon, "a PunchType name");
  app.add_option("--skin", skin, "a SkinType name");
  app.add_option("--out", out, "PNG to write")->required();
  app.add_option("--size", size, "picture size in pixels");
  app.add_option("--assets", assets, "assets folder");
  CLI11_PARSE(app, argc, argv);
  if (weapon.empty() == skin.empty()) {
    std::cerr << "card_renders: give exactly one of --weapon and --skin\n";
    return 2;
  }
  int64_t dummy = 0;
  if (!weapon.empty() && !EnumInfoOf<PunchType>().ValueOf(weapon, dummy)) {
    std::cerr << "card_renders: no weapon named \"" << weapon << "\"\n";
    return 2;
  }
  if (!skin.empty() && !EnumInfoOf<SkinType>().ValueOf(skin, dummy)) {
    std::cerr << "card_renders: no skin named \"" << skin << "\"\n";
    return 2;
  }

  PlatformOptions o;
  o.width = o.height = size;
  o.title = "card_renders";
  o.screenshotPath = out;
  o.screenshotFrame = 3;
  std::string err;
  auto platform = Platform::Create(o, &err);
  if (!platform) {
    std::cerr << "card_renders: " << err << "\n";
    return 1;
  }
  LoadProjectSettings((fs::path(assets) / "ProjectSettings.json").string());
  Resources::SetRoot(fs::path(assets) / "Resources");

  SceneObject* holder = SceneObject::Create("Model");
  holder->SetActive(false);
  SceneObject* model = weapon.empty() ? LoadSkin(skin, holder->transform(), err)
                                      : LoadWeapon(fs::path(assets), weapon, holder->transform(), err);
  if (!model) {
    std::cerr << "card_renders: " << err << "\n";
    return 1;
  }
  KeepOnlyWhatDraws(model);
  model->transform()->SetLocalPosition({0, 0, 0});
  model->transform()->SetLocalEulerAngles({0, weapon.empty() ? 150.0f : 0.0f, 0});
  holder->SetActive(true);

  Bounds b;
  if (!BoundsOf(model, b)) {
    std::cerr << "card_renders: " << (weapon.empty() ? skin : weapon) << " has nothing to draw\n";
    return 1;
  }
  if (!skin.empty()) {  // a character: its upper body, where the costume shows
    b.center.y += b.extents.y * 0.3f;
    b.extents.y *= 0.6f;
  }
  float radius = std::max({b.extents.x, b.extents.y, b.extents.z, 0.05f}) * 1.25f;
  auto* camObject = SceneObject::Create("Camera");
  auto* cam = camObject->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = kCardColor;
  cam->fieldOfView = 30;
  cam->nearClipPlane = 0.01f;
  cam->farClipPlane = 100;
  Vec3 dir = Vec3{0.9f, 0.45f, -1.0f}.Normalized();
  float distance = radius / std::tan(15.0f * 3.14159265f / 180.0f);
  camObject->transform()->SetPosition(b.center + dir * distance);
  camObject->transform()->LookAt(b.center);
  auto* sun = SceneObject::Create("Sun")->AddComponent<Light>();
  sun->type = LightType::Directional;
  sun->transform()->SetLocalEulerAngles({40, -30, 0});

  for (int i = 0; i < 6 && !platform->screenshotTaken(); ++i)
    if (!platform->RunFrame()) break;
  if (!platform->screenshotTaken()) {
    std::cerr << "card_renders: no picture written: " << platform->screenshotError() << "\n";
    return 1;
  }
  return 0;
}
