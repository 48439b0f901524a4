/*
 * Builds two stages through LevelBuilder calls. RopeSwing sets characters in pairs, while
 * RopeProps adds furniture, loose props and a sack on a rope. Table and HangingSack serve
 * RopeProps and assemble their pieces from plain blocks and crates. The sack's grab event is wired
 * to the rope's profile, so seizing the one releases the other.
 */
#include "tools/level_author/LevelsRope.h"
#include "tools/level_author/LevelPalette.h"

#include "engine/physics/RigidBody.h"

namespace smk::tools::authoring {

using namespace engine;

namespace {

const Color kRopeSky{0.55f, 0.80f, 0.92f, 1};
const Color kRopeEvening{0.36f, 0.30f, 0.52f, 1};

SceneObject* Table(LevelBuilder& l, const std::string& name, Vec3 at, Vec3 size) {
  // `at` is the floor point under the table's middle. The 0.08 thick top is centred 0.04 below
  // size.y, so its upper face lies exactly at size.y: for 0.8 the centre is 0.76.
  SceneObject* top =
      l.Block(name, nullptr, at + Vec3{0, size.y - 0.04f, 0}, {size.x, 0.08f, size.z}, {"Meshes/Cube", "Stage/Wood"});
  const float legX = size.x / 2 - 0.06f, legZ = size.z / 2 - 0.06f;
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      l.Block("TableLeg", nullptr, at + Vec3{sx * legX, (size.y - 0.08f) / 2, sz * legZ}, {0.06f, size.y - 0.08f, 0.06f},
              {"Meshes/Cube", "Stage/Wood"}, false);
  return top;
}

// A sack hanging from a beam on a rope of `links` bodies. The rope hangs stiff (every body
// kinematic) until the sack is seized: the grab lets the rope loose below its top two links
// (RopeProfile.EnableRope(1)), so the sack can be dragged and flung on its rope.
SceneObject* HangingSack(LevelBuilder& l, const std::string& name, Vec3 top, int links) {
  constexpr float kLink = 0.24f;
  l.Block("Beam", nullptr, top + Vec3{0, 0.06f, 0}, {1.4f, 0.12f, 0.16f}, {"Meshes/Cube", "Stage/Wood"});
  for (float sx : {-0.65f, 0.65f})
    l.Block("Post", nullptr, Vec3{top.x + sx, top.y / 2, top.z}, {0.1f, top.y, 0.1f}, {"Meshes/Cube", "Stage/Wood"});
  // This node only carries the RopeProfile. The links are not parented to it; the profile reaches
  // them through its `rigidbodies` list.
  SceneObject* rope = SceneObject::Create(name, l.root()->transform());
  rope->transform()->SetPosition(top);
  json bodies = json::array();
  SceneObject* previous = nullptr;
  for (int i = 0; i < links; ++i) {
    // Half a link is added to reach the link's centre: with top at 2.6 the first sits at 2.48 and
    // the fifth at 1.52, so the rope ends at 1.4.
    SceneObject* link = l.Block("Link", nullptr, top - Vec3{0, kLink * (i + 0.5f), 0}, {0.05f, kLink / 2, 0.05f},
                                {"Meshes/Cylinder", "Stage/Wood"});
    Add(link, "RigidBody", {{"mass", 0.6f}, {"isKinematic", true}});
    // The first link has nothing above it to join, so only its kinematic body holds it up.
    if (previous)
      Add(link, "CharacterJoint",
          {{"connectedBody", RefTo(previous->GetComponent<RigidBody>())}, {"anchor", Vec({0, 1, 0})}});
    bodies.push_back(RefTo(link->GetComponent<RigidBody>()));
    previous = link;
  }
  const float sack = 0.35f;
  // A crate is placed by its base, so its full height is subtracted too: 2.6 - 1.2 - 0.35 - 0.02
  // puts the base at 1.03 and leaves a 0.02 gap under the rope.
  SceneObject* bag = l.Crate(name + "Sack", top - Vec3{0, kLink * links + sack + 0.02f, 0}, sack);
  // Joins the sack to the lowest link, so `links` must be at least 1.
  Add(bag, "CharacterJoint",
      {{"connectedBody", RefTo(previous->GetComponent<RigidBody>())}, {"anchor", Vec({0, 0.55f, 0})}});
  // The sack goes last, keeping the list in order from the beam down, which the index given to
  // EnableRope relies on.
  bodies.push_back(RefTo(bag->GetComponent<RigidBody>()));
  Component* profile = Add(rope, "RopeProfile", {{"rigidbodies", bodies}});
  Set(Get(bag, "DamageReceiverObjects"),
      {{"actionToUseAfterGrab",
        {{"calls", json::array({{{"target", RefTo(profile)}, {"methodName", "EnableRope"}, {"argKind", "Int"},
                                  {"intArg", 1}}})}}}});
  return bag;
}

}  // namespace

void RopeSwing(LevelBuilder& l) {
  l.Camera({0, 2.4f, -6.6f}, {11, 0, 0}, 50, kRopeSky, 0.3f);
  l.Ground({14, 0, 14}, "Stage/Grass", {0, 0, 2});
  l.Character({{-1.45f, 0, 0.8f}, kFacing + 15}, "Swinger");
  l.Character({{-0.55f, 0, 0.8f}, kFacing - 10}, "Neighbour");
  l.Character({{0.7f, 0, 1.9f}, kFacing + 10});
  l.Character({{1.55f, 0, 1.9f}, kFacing - 20}, "Partner");
  // the last one stands on a block at the back, out of reach of the swinging pairs
  l.Block("Block", nullptr, {-0.2f, 0.3f, 3.6f}, {1.2f, 0.6f, 1.0f}, {"Meshes/Cube", "Stage/Stone"});
  // Height 0.6 is the block's top: centre 0.3 plus half of 0.6.
  l.Character({{-0.2f, 0.6f, 3.6f}, kFacing}, "Lookout");
}

void RopeProps(LevelBuilder& l) {
  l.Camera({0, 2.3f, -6.4f}, {10, 0, 0}, 50, kRopeEvening, 0.3f);
  l.Ground({12, 0, 12}, "Stage/Tile", {0, 0, 2});
  l.Block("Backdrop", nullptr, {0, 2.0f, 5.2f}, {12, 4, 0.3f}, {"Meshes/Cube", "Stage/Wall"});
  Table(l, "Table", {0, 0, 2.4f}, {1.6f, 0.8f, 0.7f});
  // Both crates rest at 0.8, the table's height; change them together.
  l.Crate("Crate", {-0.45f, 0.8f, 2.4f}, 0.4f, 10);
  l.Crate("Crate", {0.4f, 0.8f, 2.4f}, 0.35f, -15);
  l.Bottle("Bottle", {-1.9f, 0, 1.2f}, "Stage/BottleGreen");
  l.Bottle("Bottle", {1.9f, 0, 1.4f}, "Stage/BottleBrown");
  HangingSack(l, "Rope", {1.8f, 2.6f, 3.2f}, 5);
  l.Character({{-1.2f, 0, 0.6f}, kFacing + 20}, "Waiter");
  l.Character({{0.8f, 0, 0.7f}, kFacing - 20});
  l.Character({{-0.9f, 0, 3.6f}, kFacing + 5}, "Cook");
}

}  // namespace smk::tools::authoring
