#include "tools/level_author/LevelsProjectiles.h"
#include "tools/level_author/LevelPalette.h"

#include "engine/core/ProjectSettings.h"
#include "engine/render/RendererComponent.h"

namespace smk::tools::authoring {

using namespace engine;

namespace {

// An unseen wall on the "Boundry" layer: projectiles that reach it are removed.
void Boundary(LevelBuilder& l, Vec3 at, Vec3 size) {
  SceneObject* wall = l.Block("Boundary", nullptr, at, size, {"Meshes/Cube", "Materials/Default"});
  const int layer = ProjectSettings::Get().NameToLayer("Boundry");
  if (layer < 0) throw AuthoringError("the project has no \"Boundry\" layer");
  wall->SetLayer(layer);
  wall->GetComponent<RendererComponent>()->SetEnabled(false);
}

// Walls behind and beside the stage and a lid far above it, out of the camera's way.
void Fence(LevelBuilder& l, float halfWidth, float depth) {
  Boundary(l, {0, 4, depth}, {2 * halfWidth + 2, 8, 0.5f});
  Boundary(l, {-halfWidth - 1, 4, depth / 2 - 2}, {0.5f, 8, depth + 8});
  Boundary(l, {halfWidth + 1, 4, depth / 2 - 2}, {0.5f, 8, depth + 8});
  Boundary(l, {0, 12, depth / 2}, {2 * halfWidth + 2, 0.5f, depth + 8});
}

}  // namespace

// Near, middle and far: the arc of an arrow and the drop of a knife's aim differ with distance.
void Range01(LevelBuilder& l) {
  l.Camera({0, 2.2f, -6.0f}, {8, 0, 0}, 50, kSky, 0.2f);
  l.Ground({14, 0, 22}, "Stage/Grass", {0, 0, 6});
  Fence(l, 6, 16);
  l.Character({{-1.2f, 0, 0.0f}, kFacing + 15}, "Near");
  l.Character({{1.0f, 0, 3.0f}, kFacing - 10}, "Middle");
  l.Character({{-0.4f, 0, 7.0f}, kFacing}, "Far");
  l.Crate("Crate", {2.2f, 0, 5.5f}, 0.7f, 15);
}

// One behind the other, slightly staggered so each can be aimed at: a single-target cannon
// ball stops counting after the first, a charged shot or arrows take the rest.
void Row01(LevelBuilder& l) {
  l.Camera({0, 2.6f, -6.4f}, {12, 0, 0}, 50, kDusk, 0.3f);
  l.Ground({12, 0, 20}, "Stage/Sand", {0, 0, 5});
  Fence(l, 5, 14);
  const float xs[] = {0.0f, 0.35f, -0.35f, 0.6f};
  for (int i = 0; i < 4; ++i) l.Character({{xs[i], 0, 1.3f * i}, kFacing}, "Row" + std::to_string(i + 1));
  l.Character({{-1.3f, 0, 1.0f}, kFacing + 30}, "Aside");
}

// A yard with bottles on a table and crates between the characters: props struck by knives and
// arrows take the projectile with them.
void Yard01(LevelBuilder& l) {
  l.Camera({0, 2.4f, -6.6f}, {10, 0, 0}, 50, kSky, 0.2f);
  l.Ground({14, 0, 18}, "Stage/Stone", {0, 0, 4});
  Fence(l, 6, 12);
  l.Crate("Crate", {-1.8f, 0, 1.6f}, 0.6f, 10);
  l.Crate("Crate", {1.9f, 0, 2.4f}, 0.7f, -25);
  for (float x : {-0.5f, 0.0f, 0.5f}) l.Bottle("Bottle", {x, 0, 0.6f}, x == 0 ? "Stage/BottleBrown" : "Stage/BottleGreen");
  l.Character({{-1.0f, 0, 0.3f}, kFacing + 20});
  l.Character({{0.9f, 0, 1.2f}, kFacing - 20}, "Keeper");
  l.Character({{0.2f, 0, 4.2f}, kFacing}, "Back");
}

}  // namespace smk::tools::authoring
