/*
 * Builds two stages by calling the LevelBuilder for camera, ground, scenery and characters in
 * turn. The second stage also gets a tank assembled from blocks, whose shot is wired through
 * references between components: two tweens wait idle, a FireTank component points at both, and
 * the PuppetCountManager on the level root calls that component on completion. The tank therefore
 * relies on the root carrying that manager.
 */
#include "tools/level_author/LevelsHands.h"
#include "tools/level_author/LevelPalette.h"

#include "engine/core/SceneObject.h"

namespace smk::tools::authoring {

using namespace engine;

namespace {

const Color kWinterSky{0.72f, 0.82f, 0.92f, 1};
const Color kLab{0.18f, 0.22f, 0.24f, 1};

// A small tank with a barrel and a fireball. FireTheTank (bound to the level's completion)
// kicks the barrel back, shows the fireball and sends it up over the stage towards the camera, and shakes the
// camera. The hull takes the beam's material like any idle prop.
SceneObject* FireTankProp(LevelBuilder& l, const std::string& name, Vec3 at, float yaw) {
  // The parts below are children with local offsets, so `at` and `yaw` move and turn the whole
  // tank, including the path of its shot.
  SceneObject* tank = SceneObject::Create(name, l.root()->transform());
  tank->transform()->SetLocalPosition(at);
  tank->transform()->SetLocalEulerAngles({0, yaw, 0});
  // Centred at half its height, the hull spans 0 to 0.36; the turret, 0.47 plus or minus 0.11,
  // rests exactly on top.
  SceneObject* hull = l.Block("Hull", tank->transform(), {0, 0.18f, 0}, {0.9f, 0.36f, 0.6f}, {"Meshes/Cube", "Stage/Metal"});
  Add(hull, "IdleProp");
  l.Block("Turret", tank->transform(), {0, 0.47f, -0.05f}, {0.45f, 0.22f, 0.4f}, {"Meshes/Cube", "Stage/PaintRed"});
  SceneObject* barrel = l.Block("Barrel", tank->transform(), {0, 0.5f, 0.4f}, {0.09f, 0.28f, 0.09f},
                                {"Meshes/Cylinder", "Stage/Metal"}, false, {90, 0, 0});
  // The end value is in tank space and matches the barrel's x and y, so it only slides along z:
  // 0.4 to 0.26 and, on the second Yoyo loop, back again, 0.2 seconds in all.
  Component* recoil = Add(barrel, "TweenAnimation", {{"kind", "LocalMove"},
                                                      {"endValue", Vec({0, 0.5f, 0.26f})},
                                                      {"duration", 0.1f},
                                                      {"loops", 2},
                                                      {"loopType", "Yoyo"},
                                                      {"ease", "OutQuad"},
                                                      {"autoplay", false}});
  SceneObject* ball = l.Block("Fireball", tank->transform(), {0, 0.5f, 0.75f}, {0.22f, 0.22f, 0.22f},
                              {"Meshes/Sphere", "Stage/Fireball"}, false);
  ball->SetActive(false);
  Component* flight = Add(ball, "TweenAnimation", {{"kind", "LocalMove"},
                                                    {"endValue", Vec({0, 3.4f, 4.5f})},
                                                    {"duration", 1.4f},
                                                    {"ease", "OutSine"},
                                                    {"autoplay", false}});
  // Added after both tweens because it holds references to them.
  Component* fire = Add(tank, "FireTank", {{"anim", RefTo(recoil)}, {"fireballAnim", RefTo(flight)}});
  Set(Get(l.root(), "PuppetCountManager"),
      {{"hasActionOnCompletion", true},
       {"actionToTakeAfterCompletion", {{"calls", json::array({{{"target", RefTo(fire)}, {"methodName", "FireTheTank"}}})}}}});
  return tank;
}

}  // namespace

void HandsFreezeYard(LevelBuilder& l) {
  l.Camera({0, 2.4f, -6.8f}, {10, 0, 0}, 50, kWinterSky, 0.2f);
  l.Fog({0.78f, 0.85f, 0.93f, 1}, 1, 9, 26);
  l.Ground({14, 0, 14}, "Stage/Stone", {0, 0, 2});
  // two standing shoulder to shoulder: sweeping from one straight onto the other freezes only
  // the first until the beam leaves them
  l.Character({{-0.35f, 0, 0.6f}, kFacing}, "Left");
  l.Character({{0.35f, 0, 0.6f}, kFacing}, "Right");
  l.Character({{-1.5f, 0, 2.2f}, kFacing + 20}, "Skater");
  l.Character({{1.6f, 0, 2.4f}, kFacing - 25}, "Builder");
  l.Crate("Crate", {1.7f, 0, 3.4f}, 0.6f, 15);
  l.Bottle("Bottle", {-0.4f, 0, 2.8f}, "Stage/BottleGreen");
  l.Bottle("Bottle", {0.1f, 0, 2.9f}, "Stage/BottleBrown");
  l.Bottle("Bottle", {0.6f, 0, 2.8f}, "Stage/BottleGreen");
}

void HandsAcidLab(LevelBuilder& l) {
  l.Camera({0, 2.5f, -6.9f}, {11, 0, 0}, 50, kLab, 0.2f);
  l.Ground({14, 0, 12}, "Stage/Tile", {0, 0, 2});
  l.Block("Backdrop", nullptr, {0, 2.2f, 5.2f}, {14, 4.4f, 0.3f}, {"Meshes/Cube", "Stage/Wall"});
  // The top is at 0.4 + 0.8 / 2 = 0.8, the height given to the flasks; resize or move the bench
  // and they must follow.
  SceneObject* bench = l.Block("Bench", nullptr, {-1.6f, 0.4f, 3.4f}, {1.6f, 0.8f, 0.6f}, {"Meshes/Cube", "Stage/Metal"});
  (void)bench;
  l.Bottle("Flask", {-2.0f, 0.8f, 3.4f}, "Stage/BottleGreen");
  l.Bottle("Flask", {-1.6f, 0.8f, 3.35f}, "Stage/BottleBrown");
  l.Bottle("Flask", {-1.2f, 0.8f, 3.45f}, "Stage/BottleGreen");
  l.Crate("Crate", {1.9f, 0, 1.2f}, 0.7f, 20);
  l.Character({{-1.1f, 0, 0.5f}, kFacing + 15}, "Chemist");
  l.Character({{0.2f, 0, 1.4f}, kFacing}, "Assistant");
  l.Character({{1.2f, 0, 2.6f}, kFacing - 20}, "Janitor");
  // The 160 degree yaw points the tank's forward axis mostly towards negative z, where the camera
  // is. The fireball's local end z of 4.5 becomes about 4.2 - 4.5 * 0.94 = 0 in the level, at
  // height 3.4.
  FireTankProp(l, "FireTank", {0.6f, 0, 4.2f}, 160);
}

}  // namespace smk::tools::authoring
