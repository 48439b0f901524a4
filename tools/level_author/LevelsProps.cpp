#include "tools/level_author/LevelsProps.h"
#include "tools/level_author/LevelPalette.h"

#include "engine/core/Clone.h"
#include "engine/data/Resources.h"
#include "engine/physics/RigidBody.h"

namespace smk::tools::authoring {

using namespace engine;

namespace {

// A copy of a prop template standing at `at`, turned `yaw` degrees.
SceneObject* Prop(LevelBuilder& l, const std::string& templateName, Vec3 at, float yaw = 0, float scale = 1,
                  Transform* parent = nullptr) {
  SceneObject* t = Resources::LoadTemplate(templateName);
  if (!t) throw AuthoringError(l.name() + ": no prop template \"" + templateName + "\"");
  SceneObject* p = Instantiate(t, parent ? parent : l.root()->transform());
  p->transform()->SetLocalPosition(at);
  p->transform()->SetLocalEulerAngles({0, yaw, 0});
  p->transform()->SetLocalScale({scale, scale, scale});
  return p;
}

// A plain table whose top is at `at.y + height`.
void Table(LevelBuilder& l, Vec3 at, Vec3 size) {
  l.Block("Table", nullptr, at + Vec3{0, size.y - 0.04f, 0}, {size.x, 0.08f, size.z}, {"Meshes/Cube", "Stage/Wood"});
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      l.Block("TableLeg", nullptr, at + Vec3{sx * (size.x / 2 - 0.06f), (size.y - 0.08f) / 2, sz * (size.z / 2 - 0.06f)},
              {0.06f, size.y - 0.08f, 0.06f}, {"Meshes/Cube", "Stage/Wood"}, false);
}

}  // namespace

// Barrels behind the characters: one flung body sets a barrel off and the blast runs down the row.
void PropsBarrels(LevelBuilder& l) {
  l.Camera({0, 2.4f, -6.6f}, {11, 0, 0}, 50, kDusk, 0.3f);
  l.Ground({12, 0, 12}, "Stage/Sand", {0, 0, 2});
  // one right behind each character, and one more down the row for the chain to reach
  for (Vec3 at : {Vec3{-1.2f, 0, 1.25f}, Vec3{0.1f, 0, 1.75f}, Vec3{1.3f, 0, 1.15f}, Vec3{2.5f, 0, 2.1f}})
    Prop(l, "Props/Barrel", at, at.x * 20);
  l.Crate("Crate", {-2.6f, 0, 3.4f}, 0.6f, 15);
  l.Character({{-1.2f, 0, 0.4f}, kFacing + 15}, "Stoker");
  l.Character({{0.1f, 0, 0.9f}, kFacing});
  l.Character({{1.3f, 0, 0.3f}, kFacing - 20}, "Gunner");
}

// Panes of glass behind the characters, bottles on a table beside them.
void PropsGlass(LevelBuilder& l) {
  l.Camera({0, 2.2f, -6.4f}, {9, 0, 0}, 50, kIndoor);
  l.Ground({12, 0, 12}, "Stage/Tile", {0, 0, 2});
  l.Block("Backdrop", nullptr, {0, 2.25f, 4.6f}, {12, 4.5f, 0.3f}, {"Meshes/Cube", "Stage/Wall"});
  for (float x : {-1.3f, 0.0f, 1.3f}) Prop(l, "Props/GlassPane", {x, 0, 1.9f});
  Table(l, {2.3f, 0, 1.0f}, {0.9f, 0.75f, 0.6f});
  for (float x : {2.05f, 2.3f, 2.55f}) Prop(l, "Props/GlassBottle", {x, 0.75f, 1.0f});
  l.Character({{-1.0f, 0, 0.6f}, kFacing + 20}, "Glazier");
  l.Character({{0.5f, 0, 0.8f}, kFacing - 5});
  l.Character({{1.15f, 0, 0.3f}, kFacing - 30}, "Customer");
}

// Blocks of ice on the snow that fly apart away from the viewer, and a barrel among them.
void PropsIce(LevelBuilder& l) {
  engine::Camera* cam = l.Camera({0, 2.5f, -6.8f}, {11, 0, 0}, 50, kWinter, 0.3f);
  l.Fog({0.8f, 0.87f, 0.93f, 1}, 1, 8, 28);
  l.Ground({12, 0, 14}, "Stage/Snow", {0, 0, 2});
  for (Vec3 at : {Vec3{-1.6f, 0, 1.7f}, Vec3{-0.4f, 0, 2.0f}, Vec3{0.9f, 0, 1.8f}, Vec3{2.0f, 0, 2.3f}}) {
    SceneObject* ice = Prop(l, "Props/IceBlock", at, at.x * 15);
    Set(Get(ice, "IceProfile"), {{"mainCam", RefTo(cam->transform())}});
  }
  Prop(l, "Props/Barrel", {0.3f, 0, 2.9f});
  Prop(l, "Props/LootCrate", {-2.4f, 0, 0.8f}, 30);
  l.Character({{-1.1f, 0, 0.5f}, kFacing + 10}, "Skater");
  l.Character({{0.3f, 0, 0.7f}, kFacing});
  l.Character({{1.5f, 0, 0.6f}, kFacing - 25});
}

// Balloons on strings behind the characters (a body flung into one pops it) and the loot box
// carried by its balloons.
void PropsBalloons(LevelBuilder& l) {
  l.Camera({0, 2.4f, -6.8f}, {9, 0, 0}, 52, kSky, 0.3f);
  l.Ground({12, 0, 12}, "Stage/Grass", {0, 0, 2});
  // at chest height right behind the characters (the strings run down into the grass)
  for (Vec3 at : {Vec3{-1.3f, -1.25f, 1.15f}, Vec3{0.1f, -1.15f, 1.35f}, Vec3{1.4f, -1.25f, 1.05f}, Vec3{-0.6f, -0.9f, 1.9f},
                  Vec3{0.8f, -0.95f, 2.0f}})
    Prop(l, "Props/Balloon", at, 0, 1.35f);
  Prop(l, "Props/BalloonPack", {-2.6f, 0, 2.6f}, 20);
  l.Character({{-1.3f, 0, 0.4f}, kFacing + 15}, "Clown");
  l.Character({{0.1f, 0, 0.6f}, kFacing});
  l.Character({{1.4f, 0, 0.3f}, kFacing - 15}, "Guest");
}

// A slapping machine between two characters, a slapping post that swings when struck, and a
// bell post that counts the knocks.
void PropsSlaps(LevelBuilder& l) {
  l.Camera({0, 2.4f, -6.6f}, {10, 0, 0}, 50, kSky, 0.3f);
  l.Ground({12, 0, 12}, "Stage/Grass", {0, 0, 2});
  Prop(l, "Props/SlapMachine", {0, 0, 1.4f});
  Prop(l, "Props/SlapGadget", {-2.0f, 0, 1.6f}, 40);
  Prop(l, "Props/CounterGadget", {2.0f, 0, 1.9f}, -20);
  l.Character({{-0.55f, 0, 2.2f}, kFacing + 30}, "Twin");
  l.Character({{0.55f, 0, 0.6f}, kFacing - 30}, "OtherTwin");
  l.Character({{-1.5f, 0, 0.4f}, kFacing + 10});
  l.Character({{1.6f, 0, 0.6f}, kFacing - 20}, "BellRinger");
}

// A workshop: a spinning roller, a pipe filling behind its ball, bottles on a shelf and a
// board thrown away once everyone is down.
void PropsWorkshop(LevelBuilder& l) {
  engine::Camera* cam = l.Camera({0, 2.5f, -6.8f}, {10, 0, 0}, 50, kIndoor, 0.3f);
  l.Ground({12, 0, 12}, "Stage/Tile", {0, 0, 2});
  l.Block("Backdrop", nullptr, {0, 2.25f, 4.4f}, {12, 4.5f, 0.3f}, {"Meshes/Cube", "Stage/Wall"});
  Prop(l, "Props/Roller", {-1.2f, 0, 2.2f}, 10);
  Prop(l, "Props/FillingPipe", {0.4f, 1.2f, 3.6f});
  Table(l, {2.2f, 0, 2.0f}, {1.0f, 0.8f, 0.5f});
  for (float x : {1.95f, 2.45f}) Prop(l, "Props/GlassBottle", {x, 0.8f, 2.0f});
  Prop(l, "Props/Barrel", {1.0f, 0, 2.6f});

  SceneObject* board = l.Block("Board", nullptr, {-2.4f, 0.6f, 0.9f}, {0.1f, 1.2f, 0.9f}, {"Meshes/Cube", "Stage/Wood"});
  auto* body = board->AddComponent<RigidBody>();
  body->mass = 3;
  body->isKinematic = true;
  Add(board, "DestroyWithCount", {{"totalPuppetsInThisLevel", 3},
                                  {"camera", RefTo(cam->transform())},
                                  {"rb", RefTo(body)},
                                  {"force", 12.0f}});

  l.Character({{-1.0f, 0, 0.6f}, kFacing + 15}, "Mechanic");
  l.Character({{0.4f, 0, 1.0f}, kFacing});
  l.Character({{1.5f, 0, 0.5f}, kFacing - 25}, "Apprentice");
}

}  // namespace smk::tools::authoring
