#include "tools/level_author/Levels.h"
#include "tools/level_author/LevelsHands.h"
#include "tools/level_author/LevelsProjectiles.h"
#include "tools/level_author/LevelsProps.h"
#include "tools/level_author/LevelsRope.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/RendererComponent.h"
#include "tools/level_author/LevelsCharacters.h"

namespace smk::tools::authoring {

using namespace engine;

namespace {

// ---- designer edits on a placed character

SceneObject* Named(SceneObject* c, const std::string& name) {
  SceneObject* found = nullptr;
  c->VisitDepthFirst(true, [&](const SceneObject* o) {
    if (o->name() == name) found = const_cast<SceneObject*>(o);
    return found == nullptr;
  });
  if (!found) throw AuthoringError(c->name() + ": the character has no " + name);
  return found;
}

Component* Profile(SceneObject* c) { return Get(c, "AlienProfile"); }

// Gives the meshes of the named parts another material (a shirt of another colour).
void Dress(SceneObject* c, std::initializer_list<const char*> meshes, const std::string& material) {
  Material* m = Resources::Load<Material>(material);
  if (!m) throw AuthoringError("no material " + material);
  for (const char* name : meshes) {
    auto* r = Named(c, name)->GetComponent<RendererComponent>();
    if (!r) throw AuthoringError(c->name() + "/" + name + ": no renderer");
    std::vector<Ref<Material>> list = r->sharedMaterials;
    if (list.empty()) list.resize(1);
    list[0] = m;
    r->SetSharedMaterials(list);
  }
}
void Shirt(SceneObject* c, const std::string& material) {
  Dress(c, {"SpineMesh", "UpperArm_LMesh", "UpperArm_RMesh"}, material);
}
void Trousers(SceneObject* c, const std::string& material) {
  Dress(c, {"HipsMesh", "UpperLeg_LMesh", "UpperLeg_RMesh"}, material);
}

// Takes an accessory off the character.
void TakeOff(SceneObject* c, const std::string& name) { DestroyImmediate(Named(c, name)); }

// The character lost a mesh part (a hand): it goes, and the character's mesh and dissolver
// lists close up over the gap, as a designer tidying the lists would leave them.
void LoseMesh(SceneObject* c, const std::string& name) {
  DestroyImmediate(Named(c, name));
  Component* profile = Profile(c);
  for (const char* name : {"bodyMesh", "dissolve"}) {
    const FieldInfo* f = profile->GetClass().FindField(name);
    if (!f || !f->type->IsList() || f->type->element->kind != TypeKind::ObjectRef)
      throw AuthoringError(std::string("AlienProfile has no reference list ") + name);
    void* list = f->address(static_cast<Object*>(profile));
    std::vector<Handle> kept;
    for (size_t i = 0; i < f->type->count(list); ++i)
      if (auto* r = static_cast<RefBase*>(f->type->at(list, i)); r->object()) kept.push_back(r->handle());
    f->type->resize(list, kept.size());
    for (size_t i = 0; i < kept.size(); ++i) static_cast<RefBase*>(f->type->at(list, i))->SetHandle(kept[i]);
  }
}

// Hangs a level object into one of the character's bones.
void HangInto(SceneObject* c, const std::string& bone, SceneObject* item, Vec3 localPosition, Vec3 localEuler = {}) {
  item->transform()->SetParent(Named(c, bone)->transform(), false);
  item->transform()->SetLocalPosition(localPosition);
  item->transform()->SetLocalEulerAngles(localEuler);
}

void Scale(SceneObject* c, float s) { c->transform()->SetLocalScale({s, s, s}); }

// ---- stage pieces

// A sign on a stick, to be carried (a visual only, so it never pushes the arm it hangs on).
SceneObject* Sign(LevelBuilder& l, const std::string& name, const std::string& board) {
  SceneObject* stick = l.Block(name, nullptr, {}, {0.04f, 0.45f, 0.04f}, {"Meshes/Cylinder", "Stage/Wood"}, false);
  l.Block("Board", stick->transform(), {0, 1.1f, 0}, {9, 0.8f, 0.8f}, {"Meshes/Cube", board}, false);
  return stick;
}

SceneObject* Table(LevelBuilder& l, const std::string& name, Vec3 at, Vec3 size) {
  SceneObject* top = l.Block(name, nullptr, at + Vec3{0, size.y - 0.04f, 0}, {size.x, 0.08f, size.z}, {"Meshes/Cube", "Stage/Wood"});
  const float legX = size.x / 2 - 0.06f, legZ = size.z / 2 - 0.06f;
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      l.Block("TableLeg", nullptr, at + Vec3{sx * legX, (size.y - 0.08f) / 2, sz * legZ}, {0.06f, size.y - 0.08f, 0.06f},
              {"Meshes/Cube", "Stage/Wood"}, false);
  return top;
}

void Backdrop(LevelBuilder& l, Vec3 at, Vec3 size, const std::string& material) {
  l.Block("Backdrop", nullptr, at + Vec3{0, size.y / 2, 0}, size, {"Meshes/Cube", material});
}

const Color kSky{0.49f, 0.78f, 0.89f, 1};
const Color kDusk{0.93f, 0.62f, 0.45f, 1};
const Color kNight{0.10f, 0.12f, 0.22f, 1};
const Color kIndoor{0.32f, 0.24f, 0.22f, 1};

// Characters face the camera (which looks along +z) when turned half round.
constexpr float kFacing = 180;

// ---- the levels

void Level01(LevelBuilder& l) {
  l.Camera({0, 1.55f, -5.2f}, {4, 0, 0}, 50, kSky);
  l.Ground({10, 0, 12}, "Stage/Grass", {0, 0, 2});
  l.Character({{0, 0, 0}, kFacing});
}

void Level02(LevelBuilder& l) {
  l.Camera({0, 1.7f, -5.6f}, {5, 0, 0}, 50, kSky);
  l.Ground({10, 0, 12}, "Stage/Grass", {0, 0, 2});
  SceneObject* table = Table(l, "Table", {0, 0, 1.4f}, {1.6f, 0.8f, 0.8f});
  (void)table;
  l.Bottle("Bottle", {-0.45f, 0.8f, 1.4f}, "Stage/BottleGreen");
  l.Bottle("Bottle", {0.0f, 0.8f, 1.35f}, "Stage/BottleBrown");
  l.Bottle("Bottle", {0.45f, 0.8f, 1.45f}, "Stage/BottleGreen");
  l.Character({{-0.8f, 0, 0}, kFacing + 15}, "Lefty");
  l.Character({{0.8f, 0, 0}, kFacing - 15}, "Righty");
}

void Level03(LevelBuilder& l) {
  l.Camera({0, 2.4f, -6.8f}, {11, 0, 0}, 50, kSky, 0.2f);
  l.Ground({12, 0, 14}, "Stage/Sand", {0, 0, 2});
  l.Crate("Crate", {-1.4f, 0, 1.2f}, 0.7f, 20);
  l.Crate("Crate", {1.5f, 0, 1.6f}, 0.8f, -10);
  l.Crate("Crate", {1.5f, 0.8f, 1.6f}, 0.45f, 35);
  SceneObject* boss = l.Character({{0, 0, 1.6f}, kFacing}, "Boss");
  Scale(boss, 1.2f);
  Set(Profile(boss), {{"dontLook", true}});  // the boss does not turn his head for anyone
  l.Character({{-1.0f, 0, -0.2f}, kFacing + 40});
  l.Character({{1.0f, 0, 0.2f}, 90}, "Sleepy");  // looking away, to the side
}

void Mature01(LevelBuilder& l) {
  l.Camera({0, 1.8f, -5.4f}, {6, 0, 0}, 52, kIndoor);
  l.Fog({0.30f, 0.22f, 0.20f, 1}, 1, 6, 22);
  l.Ground({10, 0, 10}, "Stage/Carpet", {0, 0, 2});
  Backdrop(l, {0, 0, 4.5f}, {10, 4, 0.3f}, "Stage/Wall");
  SceneObject* bar = l.Block("Bar", nullptr, {0, 0.55f, 2.0f}, {3.4f, 1.1f, 0.6f}, {"Meshes/Cube", "Stage/Wood"});
  (void)bar;
  for (float x : {-1.2f, -0.6f, 0.3f, 1.0f})
    l.Bottle("Bottle", {x, 1.1f, 2.0f}, x < 0 ? "Stage/BottleBrown" : "Stage/BottleGreen");
  SceneObject* barman = l.Character({{0.4f, 0, 2.7f}, kFacing}, "Barman");
  Shirt(barman, "Stage/PaintRed");
  SceneObject* guest = l.Character({{-0.9f, 0, 0.4f}, kFacing + 25}, "Guest");
  Trousers(guest, "Stage/PaintPurple");
  // the guest has one for the road
  SceneObject* drink = l.Block("Drink", nullptr, {}, {0.1f, 0.12f, 0.1f}, {"Meshes/Cylinder", "Stage/BottleBrown"}, false);
  HangInto(guest, "LowerArm_R", drink, {0, -0.33f, 0.06f});
}

void Level04(LevelBuilder& l) {
  l.Camera({0, 1.9f, -6.2f}, {6, 0, 0}, 50, kDusk);
  l.Ground({12, 0, 12}, "Stage/Sand", {0, 0, 2});
  l.Placeholder("Dummy", {{0, 0, 1.2f}, kFacing}, kPlaceholderTemplate);
  l.Character({{-1.1f, 0, 0}, kFacing + 20}, "Coach");
  l.Character({{1.1f, 0, 0.3f}, kFacing - 20});
}

void Level05(LevelBuilder& l) {
  l.Camera({0, 2.6f, -6.6f}, {12, 0, 0}, 50, kDusk, 0.3f);
  l.Fog({0.93f, 0.70f, 0.55f, 1}, 1, 8, 30);
  l.Ground({12, 0, 14}, "Stage/Stone", {0, 0, 2});
  l.Character({{-1.2f, 0, 0.2f}, kFacing + 10});
  l.Character({{0.1f, 0, 2.4f}, kFacing}, "Jumper");
  l.Character({{1.3f, 0, 0.5f}, kFacing - 30});
}

void Level06(LevelBuilder& l) {
  l.Camera({0, 3.2f, -8.0f}, {14, 0, 0}, 48, kSky, 0.5f);
  l.Ground({14, 0, 16}, "Stage/Grass", {0, 0, 3});
  l.Statue("Statue", {0, 0, 4.8f}, 1.6f);
  l.Character({{-1.5f, 0, 0.6f}, kFacing + 30});
  l.Character({{-0.5f, 0, 2.2f}, kFacing + 10}, "Tall");
  l.Character({{0.6f, 0, 0.3f}, kFacing - 10});
  l.Character({{1.6f, 0, 2.6f}, kFacing - 35}, "Far");
  Scale(l.characters()[1], 1.15f);
}

void Level07(LevelBuilder& l) {
  l.Camera({0, 2.2f, -6.6f}, {9, 0, 0}, 50, kIndoor);
  l.Ground({12, 0, 12}, "Stage/Tile", {0, 0, 2});
  Backdrop(l, {0, 0, 4.6f}, {12, 4.5f, 0.3f}, "Stage/Wall");
  l.Statue("Bust", {-1.9f, 0, 3.2f}, 1.3f);
  l.Statue("Bust", {1.9f, 0, 3.4f}, 1.1f);
  SceneObject* guide = l.Character({{-0.9f, 0, 0.8f}, kFacing + 20}, "Guide");
  SceneObject* sign = Sign(l, "Sign", "Stage/Gold");
  HangInto(guide, "LowerArm_L", sign, {0, -0.32f, 0}, {0, 0, 0});
  SceneObject* bald = l.Character({{0.6f, 0, 1.6f}, kFacing - 10}, "NoAntenna");
  TakeOff(bald, "Antenna");  // this one came without his antenna
  l.Character({{1.4f, 0, 0.2f}, kFacing - 45});
}

void Level08(LevelBuilder& l) {
  l.Camera({0, 2.3f, -6.4f}, {10, 0, 0}, 50, kSky);
  l.Ground({12, 0, 12}, "Stage/Stone", {0, 0, 2});
  l.TrashBin("Bin", {0.3f, 0, 2.4f});
  l.Bottle("Bottle", {-1.8f, 0, 1.8f}, "Stage/BottleGreen");
  l.Bottle("Bottle", {-1.6f, 0, 2.0f}, "Stage/BottleBrown");
  l.Character({{-1.0f, 0, 0.4f}, kFacing + 15}, "Sweeper");
  l.Character({{1.2f, 0, 0.8f}, kFacing - 25});
  l.Character({{-0.4f, 0, 2.8f}, kFacing}, "Picker");
  Shirt(l.characters()[0], "Stage/PaintBlue");
}

void Level09(LevelBuilder& l) {
  l.Camera({0, 2.5f, -6.8f}, {11, 0, 0}, 50, kNight, 0.3f);
  l.Fog({0.12f, 0.14f, 0.26f, 1}, 1, 4, 16);
  l.Ground({12, 0, 14}, "Stage/Night", {0, 0, 2});
  for (SceneObject* c : {l.Character({{-1.3f, 0, 0.4f}, kFacing + 20}), l.Character({{0, 0, 1.8f}, kFacing}, "Watch"),
                         l.Character({{1.3f, 0, 0.6f}, kFacing - 20}), l.Character({{0.8f, 0, 3.4f}, kFacing - 10}, "Lookout")})
    Shirt(c, "Stage/PaintRed");  // red jackets read against the night
  Set(Profile(l.characters()[3]), {{"dontEnableTheAnimBack", true}});
}

void Level10(LevelBuilder& l) {
  l.Camera({0, 2.8f, -7.2f}, {13, 0, 0}, 50, kSky, 0.4f);
  l.Ground({14, 0, 14}, "Stage/Grass", {0, 0, 2});
  SceneObject* a = l.Character({{-0.55f, 0, 1.2f}, kFacing}, "TwinA");
  SceneObject* b = l.Character({{0.55f, 0, 1.2f}, kFacing}, "TwinB");
  Shirt(a, "Stage/PaintRed");
  Shirt(b, "Stage/PaintRed");
  // whatever happens to one twin, its shattered pieces go with the other
  Set(Profile(a), {{"useTargetParent", true}, {"targetParentForFreezeEffect", RefTo(b->transform())}});
  Set(Profile(b), {{"useTargetParent", true}, {"targetParentForFreezeEffect", RefTo(a->transform())}});
  SceneObject* hook = l.Character({{-1.7f, 0, 0.2f}, kFacing + 30}, "Hook");
  LoseMesh(hook, "LowerArm_RMesh2");  // lost a hand
  l.Character({{1.7f, 0, 0.4f}, kFacing - 30});
  l.Character({{0, 0, 3.2f}, kFacing}, "Referee");
  l.Crate("Crate", {-1.2f, 0, 2.8f}, 0.6f, 15);
}

void Level11(LevelBuilder& l) {
  l.Camera({0, 3.0f, -7.4f}, {14, 0, 0}, 50, kDusk, 0.4f);
  l.Ground({14, 0, 14}, "Stage/Sand", {0, 0, 2});
  l.Crate("Crate", {-1.6f, 0, 3.2f}, 0.6f, 10);
  l.Crate("Crate", {1.5f, 0, 3.4f}, 0.6f, -20);
  l.Character({{-1.2f, 0, 0.6f}, kFacing + 25}, "Gladiator");
  l.Character({{0, 0, 2.0f}, kFacing});
  l.Character({{1.2f, 0, 0.4f}, kFacing - 25});
  SceneObject* champ = l.Character({{0.4f, 0, 3.4f}, kFacing - 10}, "Champion");
  Scale(champ, 1.1f);
  Set(Get(Named(champ, "Head"), "ReceiverRagdoll"), {{"useForceMultiplier", true}, {"multiplierAmount", 1.6f}});
}

void Level12(LevelBuilder& l) {
  l.Camera({0, 3.4f, -7.8f}, {15, 0, 0}, 50, kSky, 0.5f);
  l.Ground({16, 0, 16}, "Stage/Grass", {0, 0, 3});
  Backdrop(l, {0, 0, 6.5f}, {16, 3, 0.3f}, "Stage/Wall");
  l.Crate("Crate", {-2.0f, 0, 2.4f}, 0.6f, 25);
  l.Crate("Crate", {2.1f, 0, 2.0f}, 0.7f, -15);
  Table(l, "Table", {0.9f, 0, 4.6f}, {1.4f, 0.8f, 0.7f});
  l.Bottle("Bottle", {0.6f, 0.8f, 4.6f}, "Stage/BottleGreen");
  l.Bottle("Bottle", {1.2f, 0.8f, 4.6f}, "Stage/BottleBrown");
  l.Character({{-1.4f, 0, 0.3f}, kFacing + 20});
  l.Character({{0, 0, 0.6f}, kFacing}, "Front");
  l.Character({{1.4f, 0, 0.2f}, kFacing - 20});
  l.Character({{-0.8f, 0, 3.0f}, kFacing + 10}, "Back");
  l.Character({{0.7f, 0, 3.2f}, kFacing - 10});
  l.Character({{-1.9f, 0, 4.6f}, kFacing + 30}, "Last");
  l.Placeholder("Dummy", {{1.9f, 0, 4.0f}, kFacing - 20}, kPlaceholderTemplate);
  Shirt(l.characters()[1], "Stage/PaintPurple");
}

void Simple(LevelBuilder& l) {
  l.Camera({0, 1.6f, -5.0f}, {4, 0, 0}, 50, kSky);
  l.Ground({10, 0, 10}, "Stage/Grass", {0, 0, 2});
  l.Character({{0, 0, 0.3f}, kFacing});
}

}  // namespace

const std::vector<LevelEntry>& AllLevels() {
  static const std::vector<LevelEntry> levels = {
      {"Level_01", false, Level01}, {"Level_02", false, Level02}, {"Level_03", false, Level03},
      {"Mature_01", true, Mature01}, {"Level_04", false, Level04}, {"Level_05", false, Level05},
      {"Level_06", false, Level06}, {"Level_07", false, Level07}, {"Level_08", false, Level08},
      {"Level_09", false, Level09}, {"Level_10", false, Level10}, {"Level_11", false, Level11},
      {"Level_12", false, Level12},
      {"Range_01", false, Range01}, {"Row_01", false, Row01}, {"Yard_01", false, Yard01},
      {"Hands_01", false, HandsFreezeYard}, {"Hands_02", false, HandsAcidLab},
      {"Rope_Swing", false, RopeSwing}, {"Rope_Props", false, RopeProps},
      {"Props_01", false, PropsBarrels}, {"Props_02", false, PropsGlass}, {"Props_03", false, PropsIce},
      {"Props_04", false, PropsBalloons}, {"Props_05", false, PropsSlaps}, {"Props_06", false, PropsWorkshop},
      {"Characters_Bystanders", false, Bystanders}, {"Characters_PlayerCharacter", false, PlayerCharacter},
      {"Characters_Queue", false, Queue},
      {"Simple", false, Simple},
  };
  return levels;
}

}  // namespace smk::tools::authoring
