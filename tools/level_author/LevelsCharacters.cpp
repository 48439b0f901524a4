#include "tools/level_author/LevelsCharacters.h"

#include "engine/core/Transform.h"

namespace smk::tools::authoring {

using namespace engine;

namespace {

constexpr float kFacing = 180;  // characters face the camera (which looks along +z) turned half round
const Color kSky{0.49f, 0.78f, 0.89f, 1};
const Color kDusk{0.93f, 0.62f, 0.45f, 1};

// A spectator on the stand: a body and a head with two eyes. The head glances at every
// character that goes down (LookTowards on its own node).
SceneObject* Spectator(LevelBuilder& l, Vec3 at, const std::string& shirt) {
  l.Block("Spectator", nullptr, at + Vec3{0, 0.4f, 0}, {0.36f, 0.4f, 0.3f}, {"Meshes/Capsule", shirt}, false);
  SceneObject* head =
      l.Block("SpectatorHead", nullptr, at + Vec3{0, 0.98f, 0}, {0.3f, 0.3f, 0.3f}, {"Meshes/Sphere", "Characters/Materials/Skin"},
              false, {0, kFacing, 0});
  for (float x : {-0.17f, 0.17f})
    l.Block("Eye", head->transform(), {x, 0.12f, 0.42f}, {0.2f, 0.24f, 0.12f}, {"Meshes/Sphere", "Characters/Materials/Eyes"},
            false);
  Add(head, "LookTowards");
  return head;
}

}  // namespace

void Bystanders(LevelBuilder& l) {
  l.Camera({0, 2.3f, -6.6f}, {10, 0, 0}, 50, kSky);
  l.Ground({14, 0, 14}, "Stage/Grass", {0, 0, 2});
  // the stand behind the stage, two rows high
  l.Block("Stand", nullptr, {0, 0.2f, 4.2f}, {6.5f, 0.4f, 0.9f}, {"Meshes/Cube", "Stage/Wood"});
  l.Block("Stand", nullptr, {0, 0.6f, 5.1f}, {6.5f, 1.2f, 0.9f}, {"Meshes/Cube", "Stage/Wood"});
  const char* shirts[] = {"Stage/PaintRed", "Stage/PaintBlue", "Stage/PaintPurple", "Stage/Gold"};
  int k = 0;
  for (float x : {-2.4f, -0.8f, 0.8f, 2.4f}) Spectator(l, {x, 0.4f, 4.2f}, shirts[k++ % 4]);
  for (float x : {-1.6f, 0.0f, 1.6f}) Spectator(l, {x, 1.2f, 5.1f}, shirts[k++ % 4]);
  l.Character({{-1.3f, 0, 0.6f}, kFacing + 15}, "Wrestler");
  l.Character({{0.1f, 0, 1.5f}, kFacing}, "Referee");
  l.Character({{1.4f, 0, 0.4f}, kFacing - 20}, "Challenger");
}

void PlayerCharacter(LevelBuilder& l) {
  l.Camera({0, 2.0f, -6.0f}, {8, 0, 0}, 50, kDusk);
  l.Ground({12, 0, 12}, "Stage/Stone", {0, 0, 2});
  l.Crate("Crate", {1.9f, 0, 2.2f}, 0.7f, 20);
  SceneObject* player = l.Character({{-0.7f, 0, 0.6f}, kFacing + 10}, "PlayerOne");
  l.Character({{1.0f, 0, 1.2f}, kFacing - 15}, "Sidekick");
  (void)player;
  // the name bubble and the skin go on the first character, not on a random one
  Set(Get(l.root(), "NameLabelManager"), {{"isToShowLabelOnSpecificCharacter", true}, {"characterIndexForLabel", 0}});
}

}  // namespace smk::tools::authoring
