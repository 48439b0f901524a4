#include "tools/level_author/LevelsContent.h"
#include "tools/level_author/LevelPalette.h"

#include "engine/core/Clone.h"
#include "engine/core/ProjectSettings.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/RendererComponent.h"

#include <cmath>

namespace smk::tools::authoring {

using namespace engine;

namespace {

const Color kNoon{0.60f, 0.84f, 0.95f, 1};
const Color kLab{0.16f, 0.26f, 0.22f, 1};
const Color kCircus{0.45f, 0.18f, 0.30f, 1};

SceneObject* Prop(LevelBuilder& l, const std::string& templateName, Vec3 at, float yaw = 0, float scale = 1) {
  SceneObject* t = Resources::LoadTemplate(templateName);
  if (!t) throw AuthoringError(l.name() + ": no prop template \"" + templateName + "\"");
  SceneObject* p = Instantiate(t, l.root()->transform());
  p->transform()->SetLocalPosition(at);
  p->transform()->SetLocalEulerAngles({0, yaw, 0});
  p->transform()->SetLocalScale({scale, scale, scale});
  return p;
}

SceneObject* Stone(LevelBuilder& l, const std::string& name, Vec3 at, Vec3 size, const std::string& material = "Stage/Stone") {
  return l.Block(name, nullptr, at + Vec3{0, size.y / 2, 0}, size, {"Meshes/Cube", material});
}

void Table(LevelBuilder& l, Vec3 at, Vec3 size) {
  l.Block("Table", nullptr, at + Vec3{0, size.y - 0.04f, 0}, {size.x, 0.08f, size.z}, {"Meshes/Cube", "Stage/Wood"});
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      l.Block("TableLeg", nullptr, at + Vec3{sx * (size.x / 2 - 0.06f), (size.y - 0.08f) / 2, sz * (size.z / 2 - 0.06f)},
              {0.06f, size.y - 0.08f, 0.06f}, {"Meshes/Cube", "Stage/Wood"}, false);
}

SceneObject* Part(SceneObject* c, const std::string& name) {
  SceneObject* found = nullptr;
  c->VisitDepthFirst(true, [&](const SceneObject* o) {
    if (o->name() == name) found = const_cast<SceneObject*>(o);
    return found == nullptr;
  });
  if (!found) throw AuthoringError(c->name() + ": the character has no " + name);
  return found;
}

void Shirt(SceneObject* c, const std::string& material) {
  Material* m = Resources::Load<Material>(material);
  if (!m) throw AuthoringError("no material " + material);
  for (const char* name : {"SpineMesh", "UpperArm_LMesh", "UpperArm_RMesh"}) {
    auto* r = Part(c, name)->GetComponent<RendererComponent>();
    if (!r) throw AuthoringError(c->name() + "/" + name + ": no renderer");
    std::vector<Ref<Material>> list = r->sharedMaterials;
    if (list.empty()) list.resize(1);
    list[0] = m;
    r->SetSharedMaterials(list);
  }
}

void Scale(SceneObject* c, float s) { c->transform()->SetLocalScale({s, s, s}); }

// A row of `n` characters from x0 to x1 at depth z, each turned a little towards the middle.
void Line(LevelBuilder& l, int n, float x0, float x1, float z, float y = 0, const std::string& prefix = "") {
  for (int i = 0; i < n; ++i) {
    const float x = n == 1 ? (x0 + x1) / 2 : x0 + (x1 - x0) * i / (n - 1);
    l.Character({{x, y, z}, kFacing - x * 8}, prefix.empty() ? "" : prefix + std::to_string(i + 1));
  }
}

// An unseen wall on the "Boundry" layer behind and beside the stage: shots that reach it go.
void Fence(LevelBuilder& l, float halfWidth, float depth) {
  auto wall = [&](Vec3 at, Vec3 size) {
    SceneObject* w = l.Block("Boundary", nullptr, at, size, {"Meshes/Cube", "Materials/Default"});
    const int layer = ProjectSettings::Get().NameToLayer("Boundry");
    if (layer < 0) throw AuthoringError("the project has no \"Boundry\" layer");
    w->SetLayer(layer);
    w->GetComponent<RendererComponent>()->SetEnabled(false);
  };
  wall({0, 4, depth}, {2 * halfWidth + 2, 8, 0.5f});
  wall({-halfWidth - 1, 4, depth / 2 - 2}, {0.5f, 8, depth + 8});
  wall({halfWidth + 1, 4, depth / 2 - 2}, {0.5f, 8, depth + 8});
}

}  // namespace

// ---- the web shooter

// Two characters on a rooftop edge, two below in the street: pull the roof ones down.
void SpiderRooftop(LevelBuilder& l) {
  l.Camera({0, 2.8f, -6.8f}, {12, 0, 0}, 52, kNoon, 0.3f);
  l.Ground({14, 0, 14}, "Stage/Stone", {0, 0, 2});
  Stone(l, "Roof", {0, 0, 3.4f}, {4.4f, 1.0f, 1.6f}, "Stage/Wall");
  l.Character({{-1.0f, 1.0f, 3.1f}, kFacing + 10}, "RoofLeft");
  l.Character({{1.0f, 1.0f, 3.2f}, kFacing - 10}, "RoofRight");
  l.Character({{-1.4f, 0, 0.5f}, kFacing + 25}, "Passer");
  l.Character({{1.3f, 0, 0.8f}, kFacing - 25});
}

// Characters between four stone pillars: a seized body swung sideways hits a pillar.
void SpiderPillars(LevelBuilder& l) {
  l.Camera({0, 2.2f, -6.2f}, {9, 0, 0}, 50, kDusk, 0.2f);
  l.Ground({12, 0, 12}, "Stage/Sand", {0, 0, 2});
  for (float x : {-2.2f, -0.75f, 0.75f, 2.2f}) Stone(l, "Pillar", {x, 0, 2.6f}, {0.35f, 2.6f, 0.35f});
  l.Character({{-1.5f, 0, 1.4f}, kFacing + 20}, "Between");
  l.Character({{0, 0, 1.6f}, kFacing});
  l.Character({{1.5f, 0, 1.3f}, kFacing - 20}, "Acolyte");
}

// ---- the bow

// A long narrow field: three characters at growing distance down a lane of crates.
void BowLongField(LevelBuilder& l) {
  l.Camera({0, 1.9f, -5.4f}, {6, 0, 0}, 46, kSky, 0.2f);
  l.Ground({8, 0, 26}, "Stage/Grass", {0, 0, 8});
  Fence(l, 4, 18);
  for (float z : {2.0f, 5.0f, 8.0f}) {
    l.Crate("Crate", {-1.6f, 0, z}, 0.6f, z * 7);
    l.Crate("Crate", {1.6f, 0, z + 0.6f}, 0.6f, -z * 5);
  }
  l.Character({{0.4f, 0, 1.0f}, kFacing}, "Close");
  l.Character({{-0.6f, 0, 4.0f}, kFacing + 10}, "Mid");
  l.Character({{0.3f, 0, 8.5f}, kFacing - 5}, "Distant");
}

// ---- the cannon

// A low wall with three characters leaning on it and one on top: blast them off it.
void CannonWall(LevelBuilder& l) {
  l.Camera({0, 2.6f, -7.0f}, {12, 0, 0}, 50, kDusk, 0.3f);
  l.Ground({14, 0, 16}, "Stage/Sand", {0, 0, 3});
  Fence(l, 6, 12);
  Stone(l, "Wall", {0, 0, 2.2f}, {4.6f, 0.7f, 0.5f});
  Line(l, 3, -1.4f, 1.4f, 1.5f, 0, "Leaner");
  l.Character({{0.3f, 0.7f, 2.2f}, kFacing}, "OnTop");
}

// ---- the throwing knives

// A kitchen: bottles on the counter, a cook behind it and two helpers in front.
void KnifeKitchen(LevelBuilder& l) {
  l.Camera({0, 2.2f, -6.0f}, {10, 0, 0}, 50, kIndoor, 0.2f);
  l.Ground({12, 0, 12}, "Stage/Tile", {0, 0, 2});
  l.Block("Backdrop", nullptr, {0, 2.25f, 4.4f}, {12, 4.5f, 0.3f}, {"Meshes/Cube", "Stage/Wall"});
  Stone(l, "Counter", {0, 0, 2.4f}, {2.6f, 0.55f, 0.6f}, "Stage/Metal");
  for (float x : {-1.0f, -0.3f, 0.5f}) Prop(l, "Props/GlassBottle", {x, 0.55f, 2.4f});
  l.Character({{0.2f, 0, 3.1f}, kFacing}, "Cook");
  l.Character({{-1.2f, 0, 0.9f}, kFacing + 20}, "Helper");
  l.Character({{1.3f, 0, 1.1f}, kFacing - 20}, "Taster");
}

// ---- the whip

// A circus ring: characters round a low drum, the ringmaster on top of it.
void WhipCircus(LevelBuilder& l) {
  l.Camera({0, 3.0f, -6.8f}, {15, 0, 0}, 52, kCircus, 0.3f);
  l.Ground({14, 0, 14}, "Stage/Carpet", {0, 0, 2});
  l.Block("Drum", nullptr, {0, 0.3f, 2.2f}, {1.4f, 0.3f, 1.4f}, {"Meshes/Cylinder", "Stage/PaintRed"});
  SceneObject* master = l.Character({{0, 0.6f, 2.2f}, kFacing}, "Ringmaster");
  Shirt(master, "Stage/PaintRed");
  l.Character({{-1.6f, 0, 1.4f}, kFacing + 40}, "Acrobat");
  l.Character({{1.6f, 0, 1.5f}, kFacing - 40}, "Juggler");
  Prop(l, "Props/Balloon", {-2.4f, -0.8f, 3.2f}, 0, 1.2f);
}

// ---- the magic wand

// A library: characters between tall shelves, books (crates) to lift and throw.
void WandLibrary(LevelBuilder& l) {
  l.Camera({0, 2.4f, -6.4f}, {10, 0, 0}, 50, kIndoor, 0.2f);
  l.Ground({12, 0, 12}, "Stage/Carpet", {0, 0, 2});
  for (float x : {-2.3f, 2.3f}) Stone(l, "Shelf", {x, 0, 2.6f}, {0.6f, 2.6f, 1.8f}, "Stage/Wood");
  for (float x : {-0.6f, 0.1f, 0.8f}) l.Crate("Book", {x, 0, 3.4f}, 0.3f, x * 30);
  l.Character({{-1.0f, 0, 1.2f}, kFacing + 15}, "Reader");
  l.Character({{0.8f, 0, 1.0f}, kFacing - 15}, "Librarian");
}

// Characters on three floating platforms at different heights.
void WandFloaters(LevelBuilder& l) {
  l.Camera({0, 2.6f, -7.0f}, {8, 0, 0}, 52, kNoon, 0.3f);
  l.Ground({14, 0, 14}, "Stage/Grass", {0, 0, 2});
  const Vec3 pads[] = {{-1.7f, 0.5f, 2.0f}, {0, 1.0f, 3.0f}, {1.7f, 0.3f, 1.6f}};
  int i = 0;
  for (Vec3 p : pads) {
    l.Block("Platform", nullptr, p - Vec3{0, 0.1f, 0}, {1.0f, 0.2f, 1.0f}, {"Meshes/Cube", "Stage/Gold"});
    l.Character({p, kFacing - p.x * 10}, "Floater" + std::to_string(++i));
  }
}

// ---- the slingshot

// A fence of bottles and barrels with three characters behind it.
void SlingCans(LevelBuilder& l) {
  l.Camera({0, 2.0f, -6.2f}, {8, 0, 0}, 50, kSky, 0.2f);
  l.Ground({12, 0, 14}, "Stage/Grass", {0, 0, 3});
  Fence(l, 5, 10);
  Stone(l, "Bench", {0, 0, 1.0f}, {3.6f, 0.4f, 0.4f}, "Stage/Wood");
  for (float x : {-1.4f, -0.7f, 0.0f, 0.7f, 1.4f}) l.Bottle("Can", {x, 0.4f, 1.0f}, "Stage/BottleBrown");
  Line(l, 3, -1.3f, 1.3f, 2.6f, 0, "Behind");
}

// Three terraces up the back of the stage, one character on each step.
void SlingTerraces(LevelBuilder& l) {
  l.Camera({0, 2.4f, -6.6f}, {9, 0, 0}, 50, kDusk, 0.3f);
  l.Ground({12, 0, 16}, "Stage/Sand", {0, 0, 3});
  Fence(l, 5, 12);
  for (int i = 0; i < 3; ++i) {
    const float h = 0.4f * (i + 1), z = 1.4f + 1.3f * i;
    Stone(l, "Terrace", {0, 0, z + 0.2f}, {4.0f, h, 1.3f});
    l.Character({{-1.2f + 1.2f * i, h, z}, kFacing}, "Step" + std::to_string(i + 1));
  }
}

// ---- the freezer

// A frozen pond: skaters on ice with ice blocks round the edge.
void FreezePond(LevelBuilder& l) {
  engine::Camera* cam = l.Camera({0, 2.8f, -6.8f}, {13, 0, 0}, 50, kWinter, 0.3f);
  l.Fog({0.82f, 0.88f, 0.95f, 1}, 1, 9, 30);
  l.Ground({14, 0, 14}, "Stage/Snow", {0, 0, 2});
  l.Block("Pond", nullptr, {0, 0.01f, 1.8f}, {4.2f, 0.02f, 3.0f}, {"Meshes/Cube", "Stage/Tile"}, false);
  for (Vec3 at : {Vec3{-2.0f, 0, 2.6f}, Vec3{2.0f, 0, 2.4f}}) {
    SceneObject* ice = Prop(l, "Props/IceBlock", at, at.x * 10);
    Set(Get(ice, "IceProfile"), {{"mainCam", RefTo(cam->transform())}});
  }
  l.Character({{-1.0f, 0, 1.0f}, kFacing + 30}, "Skater");
  l.Character({{0.6f, 0, 2.2f}, kFacing - 10}, "Spinner");
  l.Character({{1.4f, 0, 0.8f}, kFacing - 40});
}

// A long hall of busts: four in a diagonal line for one long sweep of the beam.
void FreezeHall(LevelBuilder& l) {
  l.Camera({0, 2.2f, -6.4f}, {9, 0, 0}, 50, kIndoor, 0.2f);
  l.Ground({12, 0, 14}, "Stage/Tile", {0, 0, 3});
  l.Block("Backdrop", nullptr, {0, 2.25f, 6.0f}, {12, 4.5f, 0.3f}, {"Meshes/Cube", "Stage/Wall"});
  for (int i = 0; i < 4; ++i) l.Character({{-1.35f + 0.9f * i, 0, 0.6f + 0.8f * i}, kFacing}, "Hall" + std::to_string(i + 1));
  l.Statue("Bust", {-2.0f, 0, 4.2f}, 1.2f);
  l.Statue("Bust", {2.2f, 0, 2.0f}, 1.0f);
}

// ---- the acid hand

// A plant with vats: two workers on the gantry, one on the floor.
void AcidVats(LevelBuilder& l) {
  l.Camera({0, 2.6f, -6.8f}, {11, 0, 0}, 50, kLab, 0.3f);
  l.Ground({14, 0, 12}, "Stage/Metal", {0, 0, 2});
  for (float x : {-1.8f, 1.8f})
    l.Block("Vat", nullptr, {x, 0.6f, 3.2f}, {1.1f, 0.6f, 1.1f}, {"Meshes/Cylinder", "Stage/BottleGreen"});
  Stone(l, "Gantry", {0, 0, 2.6f}, {1.8f, 0.8f, 1.0f}, "Stage/Metal");
  l.Character({{-0.4f, 0.8f, 2.5f}, kFacing + 10}, "Foreman");
  l.Character({{0.5f, 0.8f, 2.7f}, kFacing - 10});
  l.Character({{-1.2f, 0, 0.8f}, kFacing + 30}, "Cleaner");
}

// A garden of statues and characters posing among them.
void AcidGarden(LevelBuilder& l) {
  l.Camera({0, 2.4f, -6.6f}, {10, 0, 0}, 50, kNoon, 0.2f);
  l.Ground({14, 0, 14}, "Stage/Grass", {0, 0, 2});
  l.Statue("Statue", {-1.8f, 0, 3.0f}, 1.5f);
  l.Statue("Statue", {1.9f, 0, 3.4f}, 1.7f);
  l.Character({{-0.9f, 0, 1.6f}, kFacing + 15}, "Poser");
  l.Character({{0.7f, 0, 0.8f}, kFacing - 15});
  l.Character({{0.2f, 0, 3.2f}, kFacing}, "Gardener");
  Prop(l, "Props/GlassPane", {2.6f, 0, 1.2f}, -30);
}

// ---- mixed stages

// Characters already standing on spike strips: the strips finish whoever a hit sends down.
void MixSpikes(LevelBuilder& l) {
  l.Camera({0, 2.6f, -6.6f}, {12, 0, 0}, 50, kDusk, 0.3f);
  l.Ground({12, 0, 12}, "Stage/Stone", {0, 0, 2});
  l.DamagingStrip("Spikes", {-1.2f, 0, 1.2f}, {1.2f, 0.06f, 0.8f});
  l.DamagingStrip("Spikes", {1.2f, 0, 1.8f}, {1.2f, 0.06f, 0.8f});
  l.Character({{-1.2f, 0.06f, 1.2f}, kFacing + 20}, "Fakir");
  l.Character({{1.2f, 0.06f, 1.8f}, kFacing - 20}, "Walker");
  l.Character({{0, 0, 0.4f}, kFacing});
}

// A ring of barrels round the middle character: one blast sets the ring off.
void MixBarrelRing(LevelBuilder& l) {
  l.Camera({0, 3.2f, -6.8f}, {17, 0, 0}, 52, kDusk, 0.3f);
  l.Ground({14, 0, 14}, "Stage/Sand", {0, 0, 2});
  for (int i = 0; i < 6; ++i) {
    const float a = i * 3.14159f / 3;
    Prop(l, "Props/Barrel", {1.6f * std::cos(a), 0, 2.4f + 1.2f * std::sin(a)}, i * 30.0f);
  }
  l.Character({{0, 0, 2.4f}, kFacing}, "Centre");
  l.Character({{-1.8f, 0, 0.4f}, kFacing + 20});
  l.Character({{1.8f, 0, 0.5f}, kFacing - 20});
}

// A gallery of glass: panes in two staggered rows with characters between them.
void MixGlassGallery(LevelBuilder& l) {
  l.Camera({0, 2.2f, -6.4f}, {8, 0, 0}, 50, kIndoor, 0.2f);
  l.Ground({12, 0, 12}, "Stage/Tile", {0, 0, 2});
  for (float x : {-1.8f, 0.0f, 1.8f}) Prop(l, "Props/GlassPane", {x, 0, 3.0f});
  for (float x : {-0.9f, 0.9f}) Prop(l, "Props/GlassPane", {x, 0, 4.0f});
  l.Character({{-0.9f, 0, 2.1f}, kFacing + 10}, "Visitor");
  l.Character({{0.9f, 0, 2.2f}, kFacing - 10}, "Critic");
  l.Character({{0, 0, 0.8f}, kFacing}, "Guard");
}

// A market of ice blocks and bottles on stalls, traders behind them.
void MixIceMarket(LevelBuilder& l) {
  engine::Camera* cam = l.Camera({0, 2.5f, -6.8f}, {11, 0, 0}, 50, kWinter, 0.3f);
  l.Ground({14, 0, 14}, "Stage/Snow", {0, 0, 2});
  Table(l, {-1.5f, 0, 1.6f}, {1.2f, 0.7f, 0.6f});
  Table(l, {1.5f, 0, 1.8f}, {1.2f, 0.7f, 0.6f});
  for (float x : {-1.8f, -1.2f}) Prop(l, "Props/GlassBottle", {x, 0.7f, 1.6f});
  SceneObject* ice = Prop(l, "Props/IceBlock", {1.5f, 0.7f, 1.8f}, 20, 0.7f);
  Set(Get(ice, "IceProfile"), {{"mainCam", RefTo(cam->transform())}});
  l.Character({{-1.5f, 0, 2.5f}, kFacing + 10}, "Trader");
  l.Character({{1.5f, 0, 2.7f}, kFacing - 10}, "Fishmonger");
  l.Character({{0, 0, 0.6f}, kFacing}, "Buyer");
}

// A party: balloons everywhere, guests among them, the balloon crate drifting at the back.
void MixBalloonParty(LevelBuilder& l) {
  l.Camera({0, 2.4f, -6.8f}, {9, 0, 0}, 52, kNoon, 0.3f);
  l.Ground({12, 0, 12}, "Stage/Grass", {0, 0, 2});
  for (Vec3 at : {Vec3{-2.0f, -1.0f, 2.6f}, Vec3{-0.7f, -0.7f, 2.9f}, Vec3{0.6f, -0.9f, 2.7f}, Vec3{1.9f, -0.6f, 3.0f}})
    Prop(l, "Props/Balloon", at, 0, 1.2f);
  Prop(l, "Props/BalloonPack", {2.6f, 0, 1.2f}, -20);
  Line(l, 4, -1.8f, 1.4f, 1.2f, 0, "Guest");
}

// Two slapping machines facing each other, a duellist at each.
void MixSlapDuel(LevelBuilder& l) {
  l.Camera({0, 2.4f, -6.6f}, {10, 0, 0}, 50, kSky, 0.3f);
  l.Ground({12, 0, 12}, "Stage/Stone", {0, 0, 2});
  Prop(l, "Props/SlapMachine", {-1.2f, 0, 2.4f}, 20);
  Prop(l, "Props/SlapMachine", {1.2f, 0, 2.4f}, -20);
  l.Character({{-0.5f, 0, 1.1f}, kFacing + 45}, "Duellist");
  l.Character({{0.5f, 0, 1.2f}, kFacing - 45}, "Rival");
  l.Character({{0, 0, 3.4f}, kFacing}, "Second");
}

// A bell post that counts the knocks, with slapping gadgets either side of the queue.
void MixBellTower(LevelBuilder& l) {
  l.Camera({0, 2.6f, -6.8f}, {10, 0, 0}, 50, kDusk, 0.3f);
  l.Ground({12, 0, 14}, "Stage/Stone", {0, 0, 2});
  Prop(l, "Props/CounterGadget", {0, 0, 3.6f});
  Prop(l, "Props/SlapGadget", {-2.2f, 0, 2.0f}, 60);
  Prop(l, "Props/SlapGadget", {2.2f, 0, 2.2f}, -60);
  for (int i = 0; i < 3; ++i) l.Character({{-0.6f + 0.6f * i, 0, 0.6f + 0.9f * i}, kFacing}, "Queue" + std::to_string(i + 1));
}

// A chute behind the characters: a body that lands in it makes the bin throw out its trash.
void MixTrashChute(LevelBuilder& l) {
  l.Camera({0, 2.4f, -6.6f}, {10, 0, 0}, 50, kSky, 0.3f);
  l.Ground({12, 0, 14}, "Stage/Stone", {0, 0, 2});
  SceneObject* bin = l.TrashBin("Bin", {1.6f, 0, 3.6f});
  SceneObject* chute = l.Block("Chute", nullptr, {0, 0.5f, 3.0f}, {4.0f, 1.0f, 2.0f}, {"Meshes/Cube", "Stage/Spikes"}, true);
  chute->GetComponent<RendererComponent>()->SetEnabled(false);
  chute->GetComponent<Collider>()->isTrigger = true;
  Add(chute, "TriggerAction",
      {{"onTriggerEntered",
        {{"calls", json::array({{{"target", RefTo(Get(bin, "SpawnTrash"))}, {"methodName", "SpawnTheTrashAndThrow"}}})}}}});
  l.Block("ChuteMark", nullptr, {0, 0.01f, 3.0f}, {4.0f, 0.02f, 2.0f}, {"Meshes/Cube", "Stage/Metal"}, false);
  l.Character({{-0.9f, 0, 1.3f}, kFacing + 10}, "Binman");
  l.Character({{0.8f, 0, 1.5f}, kFacing - 10});
}

// A park of statues on plinths with characters in their shade.
void MixStatuePark(LevelBuilder& l) {
  l.Camera({0, 3.4f, -7.6f}, {15, 0, 0}, 50, kNoon, 0.4f);
  l.Ground({16, 0, 16}, "Stage/Grass", {0, 0, 3});
  for (Vec3 at : {Vec3{-2.4f, 0, 4.0f}, Vec3{0, 0, 5.0f}, Vec3{2.4f, 0, 4.2f}}) l.Statue("Statue", at, 1.8f);
  l.Character({{-2.0f, 0, 2.2f}, kFacing + 20}, "Tourist");
  l.Character({{-0.5f, 0, 3.2f}, kFacing});
  l.Character({{1.0f, 0, 1.2f}, kFacing - 10}, "Guide");
  l.Character({{2.1f, 0, 2.6f}, kFacing - 30});
}

// Docks in thick fog: crates on the quay and a barrel at the water's edge.
void MixFoggyDocks(LevelBuilder& l) {
  l.Camera({0, 2.6f, -6.8f}, {11, 0, 0}, 50, kNight, 0.3f);
  l.Fog({0.24f, 0.28f, 0.36f, 1}, 1, 3, 14);
  l.Ground({14, 0, 14}, "Stage/Wood", {0, 0, 2});
  for (Vec3 at : {Vec3{-2.2f, 0, 2.6f}, Vec3{-1.6f, 0, 3.2f}, Vec3{2.0f, 0, 3.0f}}) l.Crate("Crate", at, 0.7f, at.x * 10);
  Prop(l, "Props/Barrel", {0.6f, 0, 3.4f});
  l.Character({{-1.0f, 0, 1.2f}, kFacing + 15}, "Docker");
  l.Character({{0.4f, 0, 2.2f}, kFacing}, "Smuggler");
  l.Character({{1.5f, 0, 1.0f}, kFacing - 25});
}

// A staircase going up to the right, a character on every second step.
void MixStairs(LevelBuilder& l) {
  l.Camera({0.6f, 2.8f, -6.8f}, {11, -4, 0}, 52, kSky, 0.3f);
  l.Ground({14, 0, 14}, "Stage/Stone", {0, 0, 2});
  for (int i = 0; i < 6; ++i) Stone(l, "Step", {-1.8f + 0.7f * i, 0, 2.0f}, {0.7f, 0.25f * (i + 1), 1.4f});
  for (int i = 0; i < 6; i += 2)
    l.Character({{-1.8f + 0.7f * i, 0.25f * (i + 1), 2.0f}, kFacing}, "Climber" + std::to_string(i / 2 + 1));
}

// The crowd: eight characters in two loose ranks, barrels and crates behind them.
void MixCrowd(LevelBuilder& l) {
  l.Camera({0, 3.6f, -8.2f}, {16, 0, 0}, 52, kDusk, 0.5f);
  l.Ground({16, 0, 16}, "Stage/Sand", {0, 0, 3});
  Line(l, 4, -2.1f, 2.1f, 0.8f, 0, "Front");
  Line(l, 4, -1.6f, 2.4f, 2.6f, 0, "Back");
  for (float x : {-2.4f, -0.4f, 1.6f}) Prop(l, "Props/Barrel", {x, 0, 4.0f}, x * 20);
  l.Crate("Crate", {0.6f, 0, 4.4f}, 0.7f, 20);
  Prop(l, "Props/GlassPane", {-1.4f, 0, 4.6f});
  Prop(l, "Props/Balloon", {2.8f, -0.8f, 4.2f}, 0, 1.3f);
}

// Two giants and a small one: bigger bodies, heavier falls.
void MixGiants(LevelBuilder& l) {
  l.Camera({0, 3.2f, -7.8f}, {12, 0, 0}, 52, kSky, 0.4f);
  l.Ground({16, 0, 16}, "Stage/Grass", {0, 0, 3});
  SceneObject* a = l.Character({{-1.3f, 0, 2.2f}, kFacing + 10}, "Giant");
  SceneObject* b = l.Character({{1.4f, 0, 2.6f}, kFacing - 10}, "OtherGiant");
  Scale(a, 1.5f);
  Scale(b, 1.4f);
  SceneObject* small = l.Character({{0, 0, 0.6f}, kFacing}, "Small");
  Scale(small, 0.75f);
  Shirt(small, "Stage/PaintBlue");
}

// A spinning roller in the middle; characters either side of it.
void MixRoller(LevelBuilder& l) {
  l.Camera({0, 2.5f, -6.8f}, {10, 0, 0}, 50, kIndoor, 0.3f);
  l.Ground({12, 0, 12}, "Stage/Tile", {0, 0, 2});
  Prop(l, "Props/Roller", {0.2f, 0, 2.6f}, -10);
  Prop(l, "Props/FillingPipe", {-1.6f, 1.2f, 3.8f});
  l.Character({{-1.5f, 0, 1.2f}, kFacing + 20}, "Operator");
  l.Character({{1.5f, 0, 1.4f}, kFacing - 20});
  l.Character({{0.1f, 0, 0.5f}, kFacing}, "Inspector");
}

// A loot crate out in front of three characters at the back.
void MixLootRun(LevelBuilder& l) {
  l.Camera({0, 2.4f, -6.6f}, {10, 0, 0}, 50, kNoon, 0.3f);
  l.Ground({12, 0, 14}, "Stage/Sand", {0, 0, 2});
  Prop(l, "Props/LootCrate", {1.8f, 0, 0.6f}, 25);
  Line(l, 3, -1.4f, 1.0f, 2.4f, 0, "Runner");
  l.Crate("Crate", {-2.2f, 0, 3.6f}, 0.6f, 10);
}

// A night court: a judge on the bench, a witness and two guards in blue.
void MixNightCourt(LevelBuilder& l) {
  l.Camera({0, 2.6f, -6.8f}, {11, 0, 0}, 50, kNight, 0.3f);
  l.Fog({0.12f, 0.12f, 0.22f, 1}, 1, 5, 18);
  l.Ground({12, 0, 12}, "Stage/Wood", {0, 0, 2});
  Stone(l, "Bench", {0, 0, 3.2f}, {2.4f, 0.8f, 0.6f}, "Stage/Wood");
  SceneObject* judge = l.Character({{0, 0.8f, 3.6f}, kFacing}, "Judge");
  Scale(judge, 1.1f);
  l.Character({{-1.6f, 0, 1.6f}, kFacing + 30}, "Witness");
  for (float x : {-0.6f, 1.4f}) Shirt(l.Character({{x, 0, 1.0f}, kFacing - x * 10}, "Guard"), "Stage/PaintBlue");
}

// A plank bridge between two blocks, characters on the bridge and beneath.
void MixBridge(LevelBuilder& l) {
  l.Camera({0, 2.6f, -7.0f}, {10, 0, 0}, 50, kSky, 0.3f);
  l.Ground({14, 0, 14}, "Stage/Grass", {0, 0, 2});
  Stone(l, "Bank", {-2.2f, 0, 2.8f}, {1.2f, 1.0f, 1.4f});
  Stone(l, "Bank", {2.2f, 0, 2.8f}, {1.2f, 1.0f, 1.4f});
  l.Block("Bridge", nullptr, {0, 0.95f, 2.8f}, {3.2f, 0.1f, 0.9f}, {"Meshes/Cube", "Stage/Wood"});
  l.Character({{-0.6f, 1.0f, 2.8f}, kFacing + 10}, "Crosser");
  l.Character({{0.8f, 1.0f, 2.8f}, kFacing - 10});
  l.Character({{0, 0, 1.0f}, kFacing}, "Troll");
}

// The finale: the busiest stage, ten characters among barrels, glass, ice, balloons and crates.
void MixFinale(LevelBuilder& l) {
  engine::Camera* cam = l.Camera({0, 4.0f, -8.6f}, {18, 0, 0}, 54, kDusk, 0.5f);
  l.Fog({0.93f, 0.70f, 0.55f, 1}, 1, 12, 34);
  l.Ground({18, 0, 18}, "Stage/Stone", {0, 0, 3});
  Line(l, 4, -2.2f, 2.2f, 0.6f, 0, "Front");
  Line(l, 3, -1.6f, 1.6f, 2.2f, 0, "Middle");
  Line(l, 3, -2.2f, 2.0f, 3.8f, 0, "Back");
  for (float x : {-2.8f, -0.6f, 1.2f, 2.8f}) Prop(l, "Props/Barrel", {x, 0, 5.0f}, x * 10);
  for (float x : {-1.6f, 0.4f}) Prop(l, "Props/GlassPane", {x, 0, 5.6f});
  SceneObject* ice = Prop(l, "Props/IceBlock", {2.0f, 0, 5.6f}, 15);
  Set(Get(ice, "IceProfile"), {{"mainCam", RefTo(cam->transform())}});
  Prop(l, "Props/Balloon", {-3.0f, -0.7f, 4.4f}, 0, 1.3f);
  Prop(l, "Props/Balloon", {3.2f, -0.7f, 3.0f}, 0, 1.3f);
  for (float x : {-3.2f, 3.4f}) l.Crate("Crate", {x, 0, 1.6f}, 0.6f, x * 5);
}

// A saloon at night: a card table with players and a piano man.
void MatureSaloon(LevelBuilder& l) {
  l.Camera({0, 2.2f, -6.2f}, {9, 0, 0}, 50, kIndoor, 0.2f);
  l.Fog({0.28f, 0.20f, 0.16f, 1}, 1, 6, 20);
  l.Ground({12, 0, 12}, "Stage/Wood", {0, 0, 2});
  l.Block("Backdrop", nullptr, {0, 2.25f, 4.6f}, {12, 4.5f, 0.3f}, {"Meshes/Cube", "Stage/Wall"});
  Table(l, {0, 0, 1.8f}, {1.4f, 0.75f, 0.9f});
  for (float x : {-0.4f, 0.3f}) l.Bottle("Bottle", {x, 0.75f, 1.8f}, "Stage/BottleBrown");
  l.Character({{-1.2f, 0, 1.8f}, kFacing + 70}, "Gambler");
  l.Character({{1.2f, 0, 1.8f}, kFacing - 70}, "Cheat");
  Stone(l, "Piano", {-1.8f, 0, 3.6f}, {1.4f, 1.0f, 0.5f}, "Stage/Wood");
  l.Character({{-0.8f, 0, 3.4f}, kFacing - 20}, "PianoMan");
}

// A cellar: barrels in the dark and two characters who should not be down there.
void MatureCellar(LevelBuilder& l) {
  l.Camera({0, 2.0f, -5.8f}, {8, 0, 0}, 50, kNight, 0.2f);
  l.Fog({0.10f, 0.08f, 0.10f, 1}, 1, 3, 12);
  l.Ground({10, 0, 10}, "Stage/Stone", {0, 0, 2});
  for (float x : {-2.0f, -1.2f, 1.4f, 2.2f}) Prop(l, "Props/Barrel", {x, 0, 2.8f}, x * 30);
  l.Character({{-0.5f, 0, 1.4f}, kFacing + 15}, "Sneak");
  l.Character({{0.7f, 0, 1.0f}, kFacing - 15}, "Lookout");
}

// A snow fort: a wall of ice blocks with defenders behind it and one on the wall.
void MixSnowFort(LevelBuilder& l) {
  engine::Camera* cam = l.Camera({0, 2.8f, -7.0f}, {12, 0, 0}, 50, kWinter, 0.3f);
  l.Fog({0.84f, 0.90f, 0.96f, 1}, 1, 10, 30);
  l.Ground({14, 0, 14}, "Stage/Snow", {0, 0, 2});
  Stone(l, "FortWall", {0, 0, 2.0f}, {3.6f, 0.5f, 0.5f}, "Stage/Stone");
  for (float x : {-2.0f, 2.0f}) {
    SceneObject* ice = Prop(l, "Props/IceBlock", {x, 0, 2.2f}, x * 10);
    Set(Get(ice, "IceProfile"), {{"mainCam", RefTo(cam->transform())}});
  }
  l.Character({{0.4f, 0.5f, 2.0f}, kFacing}, "OnTheWall");
  l.Character({{-1.0f, 0, 3.0f}, kFacing + 10}, "Defender");
  l.Character({{1.3f, 0, 3.2f}, kFacing - 10});
}

}  // namespace smk::tools::authoring
