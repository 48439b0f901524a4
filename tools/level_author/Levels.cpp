/*
 * Builds the stages and holds the table that orders them. Control enters at AuthorLevel, which
 * runs one row's build function on an empty-handed LevelBuilder, then dresses the characters and
 * finishes the level with the row's weapons. The build functions here work through that builder
 * alone: they place camera, ground, props and characters, then adjust single characters through
 * the small helpers at the top. Those helpers find body parts by name and throw AuthoringError
 * when a part or material is missing, so a misspelt name stops the run rather than giving a
 * half-dressed character.
 */
#include "tools/level_author/Levels.h"
#include "tools/level_author/LevelPalette.h"
#include "tools/level_author/LevelsBehaviours.h"
#include "tools/level_author/LevelsContent.h"
#include "tools/level_author/LevelsHands.h"
#include "tools/level_author/LevelsLoot.h"
#include "tools/level_author/LevelsProjectiles.h"
#include "tools/level_author/LevelsProps.h"
#include "tools/level_author/LevelsRope.h"
#include "tools/level_author/LevelsSpikes.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/RendererComponent.h"
#include "tools/level_author/Crowd.h"
#include "tools/level_author/LevelsCharacters.h"

namespace smk::tools::authoring {

using namespace engine;

namespace {

// ---- designer edits on a placed character

SceneObject* Named(SceneObject* c, const std::string& name) {
  // Filled in by the visitor below. It stays null when no object matches, which is what the check
  // after the walk tests.
  SceneObject* found = nullptr;
  c->VisitDepthFirst(true, [&](const SceneObject* o) {
    // The visitor hands out const pointers, but the hierarchy was reached through a non-const
    // object, so casting the const away is legitimate. Callers need a mutable object to dress,
    // reparent or destroy.
    if (o->name() == name) found = const_cast<SceneObject*>(o);
    // True keeps the walk going, so it goes on only until the first match. Where two parts share a
    // name, the first in depth-first order is the one edited.
    return found == nullptr;
  });
  // Callers use the result without testing it, so this throw is what keeps a null pointer out of
  // them.
  if (!found) throw AuthoringError(c->name() + ": the character has no " + name);
  return found;
}

// Looks the component up by its class name. Its fields are then written by name too, through Set
// or the reflection code in LoseMesh, so renaming a field of AlienProfile means changing the
// strings here as well.
Component* Profile(SceneObject* c) { return Get(c, "AlienProfile"); }

// Gives the meshes of the named parts another material (a shirt of another colour).
void Dress(SceneObject* c, std::initializer_list<const char*> meshes, const std::string& material) {
  // Loaded before any mesh is touched, so an unknown material name fails with the character still
  // unchanged.
  Material* m = Resources::Load<Material>(material);
  if (!m) throw AuthoringError("no material " + material);
  for (const char* name : meshes) {
    auto* r = Named(c, name)->GetComponent<RendererComponent>();
    if (!r) throw AuthoringError(c->name() + "/" + name + ": no renderer");
    // Works on a copy of the list and hands the whole list back through SetSharedMaterials. Only
    // slot 0 changes: a mesh with materials {skin, trim} ends with {new, trim}.
    std::vector<Ref<Material>> list = r->sharedMaterials;
    // A renderer without materials has no slot 0 to write, so one is made first.
    if (list.empty()) list.resize(1);
    list[0] = m;
    r->SetSharedMaterials(list);
  }
}
// Covers the trunk and both upper arms. The lower arms are left out, so the sleeves end at the
// elbow.
void Shirt(SceneObject* c, const std::string& material) {
  Dress(c, {"SpineMesh", "UpperArm_LMesh", "UpperArm_RMesh"}, material);
}
void Trousers(SceneObject* c, const std::string& material) {
  // Covers the hips and both upper legs. The lower legs keep their material, so the trousers end
  // at the knee.
  Dress(c, {"HipsMesh", "UpperLeg_LMesh", "UpperLeg_RMesh"}, material);
}

// Takes an accessory off the character.
void TakeOff(SceneObject* c, const std::string& name) { DestroyImmediate(Named(c, name)); }

// The character lost a mesh part (a hand): it goes, and the character's mesh and dissolver
// lists close up over the gap, as a designer tidying the lists would leave them.
void LoseMesh(SceneObject* c, const std::string& name) {
  // The object must go at once, not at the end of a frame: the loop below recognises the lost mesh
  // by its reference no longer resolving to an object.
  DestroyImmediate(Named(c, name));
  Component* profile = Profile(c);
  // This loop variable hides the parameter of the same name. From here on, name is a field of the
  // profile, no longer the mesh part.
  for (const char* name : {"bodyMesh", "dissolve"}) {
    const FieldInfo* f = profile->GetClass().FindField(name);
    // The code below casts each element to RefBase through untyped pointers, so the field must be
    // proved to be a list of object references first. A renamed or retyped field ends in an error
    // instead of a bad cast.
    if (!f || !f->type->IsList() || f->type->element->kind != TypeKind::ObjectRef)
      throw AuthoringError(std::string("AlienProfile has no reference list ") + name);
    // Reflection gives only an untyped address. The list is counted, indexed and resized through
    // the functions in its type description, as its element type is not known here.
    void* list = f->address(static_cast<Object*>(profile));
    // The surviving handles are gathered before the list is changed. With {arm, hand, leg} and the
    // hand destroyed, kept is {arm, leg}, the list shrinks to two and both slots are rewritten in
    // the old order. References that were already empty drop out as well.
    std::vector<Handle> kept;
    for (size_t i = 0; i < f->type->count(list); ++i)
      if (auto* r = static_cast<RefBase*>(f->type->at(list, i)); r->object()) kept.push_back(r->handle());
    // Shrinking cuts off the tail, not the gap, so the slots that remain still hold old references
    // until the next line rewrites them.
    f->type->resize(list, kept.size());
    for (size_t i = 0; i < kept.size(); ++i) static_cast<RefBase*>(f->type->at(list, i))->SetHandle(kept[i]);
  }
}

// Hangs a level object into one of the character's bones.
void HangInto(SceneObject* c, const std::string& bone, SceneObject* item, Vec3 localPosition, Vec3 localEuler = {}) {
  // Parenting comes first because the position and angles that follow are measured in the bone's
  // space. Set earlier, they would be relative to the item's former parent. From then on the item
  // moves with the arm.
  item->transform()->SetParent(Named(c, bone)->transform(), false);
  item->transform()->SetLocalPosition(localPosition);
  item->transform()->SetLocalEulerAngles(localEuler);
}

// Replaces the scale on all three axes and does not multiply it, so a second call overrides the
// first. It has to happen while the level is being built: DressCrowd respects a size already set,
// and the reach check in Finish has to see the final one.
void Scale(SceneObject* c, float s) { c->transform()->SetLocalScale({s, s, s}); }

// ---- stage pieces

// A sign on a stick, to be carried (a visual only, so it never pushes the arm it hangs on).
SceneObject* Sign(LevelBuilder& l, const std::string& name, const std::string& board) {
  // Built at the origin without a parent, since HangInto gives it its place later.
  SceneObject* stick = l.Block(name, nullptr, {}, {0.04f, 0.45f, 0.04f}, {"Meshes/Cylinder", "Stage/Wood"}, false);
  // The board is a child of a thin, scaled stick, so its numbers are in the stick's units. Width 9
  // x 0.04 and height 0.8 x 0.45 both come to 0.36, a square board. Changing the stick's size
  // changes the board with it.
  l.Block("Board", stick->transform(), {0, 1.1f, 0}, {9, 0.8f, 0.8f}, {"Meshes/Cube", board}, false);
  return stick;
}

// The point given is on the floor below the middle of the table, and size.y is the height of the
// upper surface. Things standing on the table therefore take size.y as their own height.
SceneObject* Table(LevelBuilder& l, const std::string& name, Vec3 at, Vec3 size) {
  // Blocks are placed by their centre, so the 0.08 thick top is lowered by half its thickness. For
  // a height of 0.8 the centre is at 0.76 and the top spans 0.72 to 0.80.
  SceneObject* top = l.Block(name, nullptr, at + Vec3{0, size.y - 0.04f, 0}, {size.x, 0.08f, size.z}, {"Meshes/Cube", "Stage/Wood"});
  // Leg centres sit 0.06 in from the edges. A table 1.6 wide has them at x = -0.74 and 0.74, and
  // with legs 0.06 thick that leaves a rim of 0.03.
  const float legX = size.x / 2 - 0.06f, legZ = size.z / 2 - 0.06f;
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      l.Block("TableLeg", nullptr, at + Vec3{sx * legX, (size.y - 0.08f) / 2, sz * legZ}, {0.06f, size.y - 0.08f, 0.06f},
              {"Meshes/Cube", "Stage/Wood"}, false);
  // Only the top is returned. The legs are separate objects without a parent, so moving the top
  // later would leave them behind.
  return top;
}

void Backdrop(LevelBuilder& l, Vec3 at, Vec3 size, const std::string& material) {
  // Raised by half its height so that the wall stands on the given point instead of sinking
  // halfway into the floor.
  l.Block("Backdrop", nullptr, at + Vec3{0, size.y / 2, 0}, size, {"Meshes/Cube", material});
}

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
  // The bottles stand at 0.8, the table's height, and within its depth of 1.0 to 1.8. If the table
  // is resized or moved, these three lines have to follow.
  l.Bottle("Bottle", {-0.45f, 0.8f, 1.4f}, "Stage/BottleGreen");
  l.Bottle("Bottle", {0.0f, 0.8f, 1.35f}, "Stage/BottleBrown");
  l.Bottle("Bottle", {0.45f, 0.8f, 1.45f}, "Stage/BottleGreen");
  l.Character({{-0.8f, 0, 0}, kFacing + 15}, "Lefty");
  l.Character({{0.8f, 0, 0}, kFacing - 15}, "Righty");
  LootBox(l, {1.75f, 0, 2.6f}, -20);
}

void Level03(LevelBuilder& l) {
  l.Camera({0, 2.4f, -6.8f}, {11, 0, 0}, 50, kSky, 0.2f);
  l.Ground({12, 0, 14}, "Stage/Sand", {0, 0, 2});
  l.Crate("Crate", {-1.4f, 0, 1.2f}, 0.7f, 20);
  l.Crate("Crate", {1.5f, 0, 1.6f}, 0.8f, -10);
  // Stacked on the crate before it: same x and z, and raised by that crate's size of 0.8.
  l.Crate("Crate", {1.5f, 0.8f, 1.6f}, 0.45f, 35);
  SceneObject* boss = l.Character({{0, 0, 1.6f}, kFacing}, "Boss");
  Scale(boss, 1.2f);
  Set(Profile(boss), {{"dontLook", true}});  // the boss does not turn his head for anyone
  l.Character({{-1.0f, 0, -0.2f}, kFacing + 40});
  // An absolute angle, unlike the others, which are offsets from kFacing. It is a quarter turn
  // away from facing the camera.
  l.Character({{1.0f, 0, 0.2f}, 90}, "Sleepy");  // looking away, to the side
}

void Mature01(LevelBuilder& l) {
  l.Camera({0, 1.8f, -5.4f}, {6, 0, 0}, 52, kIndoor);
  l.Fog({0.30f, 0.22f, 0.20f, 1}, 1, 6, 22);
  l.Ground({10, 0, 10}, "Stage/Carpet", {0, 0, 2});
  Backdrop(l, {0, 0, 4.5f}, {10, 4, 0.3f}, "Stage/Wall");
  // The centre at 0.55 is half of the 1.1 height, so the counter top is at 1.1, where the bottles
  // are placed. Its depth runs from 1.7 to 2.3, which puts the barman at 2.7 behind it and the
  // guest at 0.4 in front.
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
  // The drink is made at the origin and gets its real place only here, relative to the right
  // forearm. It was created as a visual only, like the sign, so it does not push the arm.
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
  l.DamagingStrip("Spikes", {0.2f, 0, 1.4f}, {3.8f, 0.12f, 0.5f});
  l.DamagingStrip("Spikes", {0, 0, 3.6f}, {5.5f, 0.12f, 0.5f});
  // Each landing point lies on a strip: same z, and 0.12 high like the strip itself. The front
  // strip spans x from -1.7 to 2.1, so 0.6 is well inside. Move a strip and its landing has to
  // move too.
  SceneObject* front = l.Landing("LandingFront", {0.6f, 0.12f, 1.4f});
  SceneObject* back = l.Landing("LandingBack", {-0.4f, 0.12f, 3.6f});
  SceneObject* left = l.Character({{-1.2f, 0, 0.2f}, kFacing + 10});
  // Stands between the strips, at 2.4 with spikes at 1.4 and 3.6, in the way of the pair being
  // dragged to the back.
  SceneObject* jumper = l.Character({{0.1f, 0, 2.4f}, kFacing}, "Jumper");
  SceneObject* right = l.Character({{1.3f, 0, 0.5f}, kFacing - 30});
  // whoever the front pair's tags touch on their way to the magnet lands on a strip
  l.Tag("Tag", left, {0.5f, 0.2f, 0.6f}, back);
  // The targets are crossed over: the left character's tag sends to the back strip, the right
  // one's to the front strip.
  l.Tag("Tag", right, {-0.5f, 0.2f, 0.6f}, front);
  // Placed beyond the back strip, so bodies pulled towards it from the front cross the spikes. It
  // takes pointers to the characters, so they have to be placed first.
  l.Magnet("Magnet", {0.1f, 0.3f, 4.4f}, {left, right, jumper}, 40);
  LootBox(l, {-2.3f, 0, 1.4f}, 25);
}

void Level06(LevelBuilder& l) {
  l.Camera({0, 3.2f, -8.0f}, {14, 0, 0}, 48, kSky, 0.5f);
  l.Ground({14, 0, 16}, "Stage/Grass", {0, 0, 3});
  l.Statue("Statue", {0, 0, 4.8f}, 1.6f);
  l.Character({{-1.5f, 0, 0.6f}, kFacing + 30});
  l.Character({{-0.5f, 0, 2.2f}, kFacing + 10}, "Tall");
  l.Character({{0.6f, 0, 0.3f}, kFacing - 10});
  l.Character({{1.6f, 0, 2.6f}, kFacing - 35}, "Far");
  // Picks by order of placement: index 1 is the second Character call, Tall. A character inserted
  // above would shift the index and another one would grow.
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
  // Hangs 0.32 below the forearm bone's origin, which brings the stick to about the hand. The zero
  // angles keep it in line with the bone.
  HangInto(guide, "LowerArm_L", sign, {0, -0.32f, 0}, {0, 0, 0});
  SceneObject* bald = l.Character({{0.6f, 0, 1.6f}, kFacing - 10}, "NoAntenna");
  // Destroys the object outright, so this must come after the character is placed, and nothing
  // later may look the antenna up on him.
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
  // Index 0 is the first character placed, the Sweeper.
  Shirt(l.characters()[0], "Stage/PaintBlue");
}

void Level09(LevelBuilder& l) {
  l.Camera({0, 2.5f, -6.8f}, {11, 0, 0}, 50, kNight, 0.3f);
  l.Fog({0.12f, 0.14f, 0.26f, 1}, 1, 4, 16);
  l.Ground({12, 0, 14}, "Stage/Night", {0, 0, 2});
  // A braced list evaluates its calls from left to right, so the four are placed in the order
  // written. The index used after the loop relies on that; as arguments of an ordinary function
  // call the order would not be fixed.
  for (SceneObject* c : {l.Character({{-1.3f, 0, 0.4f}, kFacing + 20}), l.Character({{0, 0, 1.8f}, kFacing}, "Watch"),
                         l.Character({{1.3f, 0, 0.6f}, kFacing - 20}), l.Character({{0.8f, 0, 3.4f}, kFacing - 10}, "Lookout")})
    Shirt(c, "Stage/PaintRed");  // red jackets read against the night
  // Index 3 is the Lookout, the last in the list above. He is the only guard given this setting.
  Set(Profile(l.characters()[3]), {{"dontEnableTheAnimBack", true}});
}

void Level10(LevelBuilder& l) {
  l.Camera({0, 2.8f, -7.2f}, {13, 0, 0}, 50, kSky, 0.4f);
  l.Ground({14, 0, 14}, "Stage/Grass", {0, 0, 2});
  SceneObject* a = l.Character({{-0.55f, 0, 1.2f}, kFacing}, "TwinA");
  SceneObject* b = l.Character({{0.55f, 0, 1.2f}, kFacing}, "TwinB");
  Shirt(a, "Stage/PaintRed");
  Shirt(b, "Stage/PaintRed");
  // Both twins must exist by now, and the argument order matters: the copy comes first, the
  // original second.
  SameLook(b, a);
  // whatever happens to one twin, its shattered pieces go with the other
  Set(Profile(a), {{"useTargetParent", true}, {"targetParentForFreezeEffect", RefTo(b->transform())}});
  // The mirror image of the line before. Each twin refers to the other's transform, so neither
  // could be set until both had been placed.
  Set(Profile(b), {{"useTargetParent", true}, {"targetParentForFreezeEffect", RefTo(a->transform())}});
  SceneObject* hook = l.Character({{-1.7f, 0, 0.2f}, kFacing + 30}, "Hook");
  // LoseMesh rather than TakeOff, because this part is listed in the profile's mesh and dissolve
  // lists and would leave empty references there.
  LoseMesh(hook, "LowerArm_RMesh2");  // lost a hand
  l.Character({{1.7f, 0, 0.4f}, kFacing - 30});
  l.Character({{0, 0, 3.2f}, kFacing}, "Referee");
  l.Crate("Crate", {-1.2f, 0, 2.8f}, 0.6f, 15);
}

void Level11(LevelBuilder& l) {
  l.Camera({0, 3.0f, -7.4f}, {14, 0, 0}, 50, kDusk, 0.4f);
  l.Ground({14, 0, 14}, "Stage/Sand", {0, 0, 2});
  l.DamagingStrip("Spikes", {-2.4f, 0, 2}, {0.5f, 0.12f, 5});
  l.DamagingStrip("Spikes", {2.4f, 0, 2}, {0.5f, 0.12f, 5});
  // Closes the arena at the back. At 5.3 wide it reaches x = -2.65 and 2.65, exactly the outer
  // edges of the side strips (2.4 plus half of 0.5), so the corners have no gap.
  l.DamagingStrip("Spikes", {0, 0, 4.3f}, {5.3f, 0.12f, 0.5f});
  l.Crate("Crate", {-1.6f, 0, 3.2f}, 0.6f, 10);
  l.Crate("Crate", {1.5f, 0, 3.4f}, 0.6f, -20);
  SceneObject* gladiator = l.Character({{-1.2f, 0, 0.6f}, kFacing + 25}, "Gladiator");
  SceneObject* middle = l.Character({{0, 0, 2.0f}, kFacing});
  SceneObject* right = l.Character({{1.2f, 0, 0.4f}, kFacing - 25});
  // the fighters' tags throw whoever they touch onto the spiked edge of the arena
  l.Tag("Tag", gladiator, {0.6f, 0.2f, 0.6f}, l.Landing("LandingLeft", {-2.4f, 0.12f, 2.2f}));
  // The landing is created inside the call and sits on the right strip, at the same x of 2.4 and
  // 0.12 high. Each fighter has a separate landing, so their victims go to three different edges.
  l.Tag("Tag", right, {-0.6f, 0.2f, 0.6f}, l.Landing("LandingRight", {2.4f, 0.12f, 2.0f}));
  l.Tag("Tag", middle, {-0.7f, 0.25f, 0.45f}, l.Landing("LandingBack", {0.3f, 0.12f, 4.3f}));
  // the arena's magnet drags the fallen fighters back past the champion
  l.Magnet("Magnet", {-0.3f, 0.3f, 4.9f}, {gladiator, middle, right}, 40);
  // Placed after the magnet and absent from its list, so it does not pull him.
  SceneObject* champ = l.Character({{0.4f, 0, 3.4f}, kFacing - 10}, "Champion");
  Scale(champ, 1.1f);
  // The setting is on the receiver of the head alone, found by name inside the champion. The flag
  // and the amount are set together; the rest of the body keeps its values.
  Set(Get(Named(champ, "Head"), "ReceiverRagdoll"), {{"useForceMultiplier", true}, {"multiplierAmount", 1.6f}});
}

void Level12(LevelBuilder& l) {
  l.Camera({0, 3.4f, -7.8f}, {15, 0, 0}, 50, kSky, 0.5f);
  l.Ground({16, 0, 16}, "Stage/Grass", {0, 0, 3});
  Backdrop(l, {0, 0, 6.5f}, {16, 3, 0.3f}, "Stage/Wall");
  l.Crate("Crate", {-2.0f, 0, 2.4f}, 0.6f, 25);
  l.Crate("Crate", {2.1f, 0, 2.0f}, 0.7f, -15);
  // The table spans x from 0.2 to 1.6, and the bottles at 0.6 and 1.2 stand on it at its height of
  // 0.8. The returned top is not needed here.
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
  // Index 1 is the one named Front, in the middle of the first rank. The placeholder is made by
  // another call, after all six characters.
  Shirt(l.characters()[1], "Stage/PaintPurple");
}

// Also the name of a weapon in the table below, where the quoted "Simple" means the weapon or the
// level and the bare word means this function.
void Simple(LevelBuilder& l) {
  l.Camera({0, 1.6f, -5.0f}, {4, 0, 0}, 50, kSky);
  l.Ground({10, 0, 10}, "Stage/Grass", {0, 0, 2});
  l.Character({{0, 0, 0.3f}, kFacing});
}

}  // namespace

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. Row order matters: after the three opening levels, nine weapons get three rows each, so
// Arrow starts at the seventh row. Inserting or removing a row shifts all later ones against the
// unlock counts. The flag is true for Mature_01 and Mature_02 only, whatever the build function is
// called.
const std::vector<LevelEntry>& AllLevels() {
  // The first levels teach the punch; each weapon then gets its own levels from the level at
  // which it unlocks (a weapon unlocks after the level count its data names); later levels mix.
  static const std::vector<LevelEntry> levels = {
      {"Level_01", false, Level01, {"Simple"}, "One character alone on the grass: the first punch."},
      {"Level_02", false, Level02, {"Simple"}, "Two characters by a table of bottles."},
      {"Level_03", false, Level03, {"Simple"}, "A boss who never looks round, among crates."},
      {"Spider_01", false, SpiderRooftop, {"SpiderMan"}, "Two on a rooftop edge, two in the street: pull the roof ones down."},
      {"Rope_Swing", false, RopeSwing, {"SpiderMan"}, "Pairs at one depth to swing into each other; one on a block at the back."},
      {"Spider_02", false, SpiderPillars, {"SpiderMan"}, "Characters between four pillars that a swung body strikes."},
      {"Range_01", false, Range01, {"Arrow"}, "Near, middle and far: the arrow's arc changes with distance."},
      {"Bow_01", false, BowLongField, {"Arrow"}, "A long lane of crates with three characters ever further away."},
      {"Level_04", false, Level04, {"Arrow", "Simple"}, "A training dummy between a coach and a pupil (the dummy only takes strikes)."},
      {"Row_01", false, Row01, {"Canon"}, "Four in a staggered row and one aside: one ball, many bodies."},
      {"Cannon_01", false, CannonWall, {"Canon"}, "Three leaning on a low wall and one on top of it."},
      {"Level_05", false, Level05, {"Canon", "Simple"}, "Dusk fog and two spike strips: a magnet drags the front pair back, their tags throw whoever they touch onto the spikes."},
      {"Yard_01", false, Yard01, {"Knife"}, "A yard of crates and bottles that take the knives with them."},
      {"Knife_01", false, KnifeKitchen, {"Knife"}, "A kitchen counter with bottles, the cook behind it."},
      {"Level_06", false, Level06, {"Knife", "Simple"}, "Four in a wide field before a statue."},
      {"Rope_Props", false, RopeProps, {"WhipLash"}, "Crates, bottles and a sack on a rope to seize and fling."},
      {"Whip_01", false, WhipCircus, {"WhipLash"}, "A circus ring: the ringmaster on a drum, two performers beside."},
      {"Level_07", false, Level07, {"WhipLash", "Simple"}, "A museum guide with a sign, busts along the wall."},
      {"Wand_01", false, WandLibrary, {"MagicWand"}, "A library between tall shelves, books to lift and throw."},
      {"Wand_02", false, WandFloaters, {"MagicWand"}, "Three characters on floating platforms at three heights."},
      {"Level_08", false, Level08, {"MagicWand", "Simple"}, "A trash bin that throws a can when struck."},
      {"Sling_01", false, SlingCans, {"Slingshot"}, "A bench of cans with three characters behind it."},
      {"Sling_02", false, SlingTerraces, {"Slingshot"}, "Three terraces up the back, one character on each."},
      {"Level_09", false, Level09, {"Slingshot", "Simple"}, "Night guards in the fog, one lookout who stays limp."},
      {"Hands_01", false, HandsFreezeYard, {"Freezer"}, "Two shoulder to shoulder for one sweep of the beam."},
      {"Freeze_01", false, FreezePond, {"Freezer"}, "Skaters on a frozen pond ringed by ice blocks."},
      {"Freeze_02", false, FreezeHall, {"Freezer"}, "A diagonal line of four down a hall of busts."},
      {"Hands_02", false, HandsAcidLab, {"AcidHand"}, "A lab with flasks; a tank fires when all are down."},
      {"Acid_01", false, AcidVats, {"AcidHand"}, "Workers on a gantry between vats, one on the floor."},
      {"Acid_02", false, AcidGarden, {"AcidHand"}, "A statue garden with a glass pane at the side."},
      {"Mature_01", true, Mature01, {"Simple", "Knife", "Arrow"}, "A bar with a barman and a guest holding a drink."},
      {"Level_10", false, Level10, {"Simple", "SpiderMan", "Freezer"}, "Twins whose shatters go to each other, a one-handed fighter."},
      {"Props_01", false, PropsBarrels, {"Simple", "Canon", "WhipLash"}, "Barrels behind the characters: one blast runs down the row."},
      {"Mix_Spikes", false, MixSpikes, {"Simple", "Arrow", "Slingshot"}, "Two standing on spike strips, one between them."},
      {"Props_02", false, PropsGlass, {"Simple", "Knife", "MagicWand"}, "Glass panes behind the characters, bottles on a side table."},
      {"Mix_BarrelRing", false, MixBarrelRing, {"Canon", "Slingshot", "Simple"}, "A ring of barrels round the middle character."},
      {"Level_11", false, Level11, {"Simple", "AcidHand", "WhipLash"}, "A spiked arena: a fighter's tag throws whoever it touches onto the edge; the champion's head takes more force."},
      {"Props_03", false, PropsIce, {"Simple", "Freezer", "Arrow"}, "Ice blocks on the snow, a barrel and a loot crate among them."},
      {"Mix_Glass", false, MixGlassGallery, {"Knife", "Simple", "SpiderMan"}, "A gallery of glass panes in two staggered rows."},
      {"Mix_IceMarket", false, MixIceMarket, {"Freezer", "Simple", "Canon"}, "Market stalls with bottles and ice, traders behind them."},
      {"Mix_Saloon", false, MatureSaloon, {"Simple", "Slingshot"}, "A saloon card table with two players and a piano man."},
      {"Props_04", false, PropsBalloons, {"Simple", "Arrow", "MagicWand"}, "Balloons at chest height and the loot box on its balloons."},
      {"Mix_Party", false, MixBalloonParty, {"Slingshot", "Simple", "WhipLash"}, "A garden party of four under balloons, the balloon crate aside."},
      {"Props_05", false, PropsSlaps, {"Simple", "SpiderMan"}, "A slapping machine, a slapping post and a bell post."},
      {"Mix_SlapDuel", false, MixSlapDuel, {"Simple", "Knife"}, "Two slapping machines facing each other, a duellist at each."},
      {"Characters_Bystanders", false, Bystanders, {"Simple", "Arrow", "MagicWand"}, "Spectators in a stand turn their heads to each take-down."},
      {"Mix_BellTower", false, MixBellTower, {"Simple", "Canon", "AcidHand"}, "A queue before the bell post, slapping posts either side."},
      {"Level_12", false, Level12, {"Simple", "Arrow", "Knife", "Canon", "Slingshot"}, "Six in two ranks and a dummy: the first crowd."},
      {"Mix_TrashChute", false, MixTrashChute, {"Simple", "WhipLash", "MagicWand"}, "A chute behind the characters: a body in it makes the bin throw."},
      {"Props_06", false, PropsWorkshop, {"Simple", "Freezer", "SpiderMan"}, "A workshop roller and pipe; a board flies off at the end."},
      {"Mix_StatuePark", false, MixStatuePark, {"Arrow", "Simple", "AcidHand"}, "A park of three tall statues, four characters in their shade."},
      {"Mix_Docks", false, MixFoggyDocks, {"Canon", "Simple", "MagicWand"}, "Docks in thick night fog: crates and a barrel on the quay."},
      {"Characters_PlayerCharacter", false, PlayerCharacter, {"Simple", "Knife"}, "The first character wears the equipped skin under the player's name bubble."},
      {"Mix_Stairs", false, MixStairs, {"Slingshot", "Simple", "SpiderMan"}, "A staircase up to the right, a climber on every second step."},
      {"Mature_02", true, MatureCellar, {"Canon", "Simple"}, "A dark cellar of barrels and two who should not be there."},
      {"Mix_Crowd", false, MixCrowd, {"Simple", "Freezer", "Canon", "AcidHand"}, "Eight in two loose ranks before barrels, glass and a balloon."},
      {"Mix_Giants", false, MixGiants, {"Simple", "WhipLash", "Arrow"}, "Two giants and a small one in blue."},
      {"Mix_Roller", false, MixRoller, {"Simple", "Knife", "Freezer"}, "A spinning roller and a filling pipe between three."},
      {"Characters_Queue", false, Queue, {"Canon", "Arrow", "SpiderMan"}, "A queue behind a rope barrier: each is open to hits once the one before is down."},
      {"Mix_LootRun", false, MixLootRun, {"Simple", "Slingshot", "MagicWand"}, "A loot crate out in front of three at the back."},
      {"Mix_NightCourt", false, MixNightCourt, {"Simple", "Arrow", "AcidHand"}, "A night court: a judge on the bench, a witness, two guards."},
      {"Mix_Bridge", false, MixBridge, {"SpiderMan", "Simple", "Knife"}, "Two on a plank bridge, a troll beneath."},
      {"Mix_SnowFort", false, MixSnowFort, {"Freezer", "Simple", "Canon"}, "A snow fort wall with one on top and two defenders behind."},
      {"Mix_Finale", false, MixFinale, {"Simple", "Canon", "Freezer", "WhipLash", "Arrow"}, "The busiest stage: ten characters among every kind of prop."},
      {"Spikes_Magnet", false, SpikesMagnet, {"Simple", "Canon"}, "A magnet drags the front pair back; their tags send the ones in between onto its spikes."},
      {"Spikes_Lanterns", false, SpikesLanterns, {"SpiderMan", "WhipLash"}, "Night lanterns: a body swung into another sends it, by its lantern, into a side pit."},
      {"Beh_BarnDoor", false, BehBarnDoor, {"Simple", "Canon"}, "A barn whose two doors swing open a step with each take-down."},
      {"Beh_Crane", false, BehCrane, {"Arrow", "Slingshot"}, "A dock crane moves its load a stop along the boom per take-down; the first sends a gull flying."},
      {"Beh_Warehouse", false, BehWarehouse, {"Knife", "Simple"}, "A take-down trips the hoist: its crate drops on a stack of boxes that tumble when touched."},
      {"Beh_Relay", false, BehRelay, {"SpiderMan", "Freezer"}, "Night signal posts: each take-down sends a spark down the wire and lights the next lamp."},
      {"Beh_Conveyor", false, BehConveyor, {"WhipLash", "MagicWand", "AcidHand"}, "A sorting shed: the belt and mill race run, a tagged parcel rides the belt."},
      {"Beh_Arcade", false, BehArcade, {"Canon", "Knife", "Simple"}, "An arcade: the prize turns behind its frame on the screen, a poster promotes another game."},
      {"Beh_Lawn", false, BehLawn, {"Simple", "Arrow", "SpiderMan"}, "A lawn: take-downs raise and drop the marker pegs and grow a flower; the boards always fly off backwards."},
      {"Beh_ToyShop", false, BehToyShop, {"Freezer", "AcidHand", "Simple"}, "A toy shop: soft toys on the counter between the shopkeepers, frozen or soaked as the beam sweeps."},
      {"Simple", false, Simple, {"Simple"}, "One character again: the sequence starts over after it."},
  };
  return levels;
}

// The order is fixed. Dressing needs the characters placed and their own clothes and sizes already
// set, because it leaves those alone. Finishing comes last, as its reach check covers the final
// characters. An AuthoringError from the build passes straight through, so a level that failed to
// build is not finished. The result is whatever Finish returns.
int AuthorLevel(const LevelEntry& entry, LevelBuilder& level) {
  entry.build(level);
  DressCrowd(level);
  return level.Finish(entry.weapons);
}

}  // namespace smk::tools::authoring
