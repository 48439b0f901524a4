#include "tools/level_author/LevelsCharacters.h"
#include "tools/level_author/LevelPalette.h"

#include "engine/core/Transform.h"

namespace smk::tools::authoring {

using namespace engine;

namespace {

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

// "WAIT" over the head of a character that waits its turn in a queue, facing the camera; its
// gate shows it while closed.
SceneObject* WaitingSign(LevelBuilder& l, SceneObject* character, float yaw) {
  SceneObject* sign = l.Block("WaitingSign", character->transform(), {0, 2.05f, 0}, {0.62f, 0.24f, 0.03f},
                              {"Meshes/Cube", "Stage/Gold"}, false, {0, -yaw, 0});
  SceneObject* text = SceneObject::Create("Text", sign->transform());
  text->transform()->SetLocalPosition({0, 0, -0.6f});
  text->transform()->SetLocalScale({1 / 0.62f, 1 / 0.24f, 1 / 0.03f});
  Add(text, "TextMesh", {{"text", "WAIT"}, {"characterSize", 0.14f}, {"fontSize", 13}, {"anchor", "MiddleCenter"},
                         {"alignment", "Center"}, {"color", Col({0.12f, 0.12f, 0.18f, 1})}});
  return sign;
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

void Queue(LevelBuilder& l) {
  l.Camera({0, 2.4f, -6.4f}, {11, 0, 0}, 50, kSky);
  l.Ground({12, 0, 14}, "Stage/Tile", {0, 0, 2});
  l.Block("Counter", nullptr, {1.9f, 0.55f, 4.6f}, {1.6f, 1.1f, 0.7f}, {"Meshes/Cube", "Stage/Wood"});
  // the rope barrier along the queue
  for (int i = 0; i < 4; ++i) {
    float z = 0.9f + 1.1f * i, x = -1.1f + 0.55f * i;
    l.Block("Post", nullptr, {x, 0.45f, z}, {0.08f, 0.45f, 0.08f}, {"Meshes/Cylinder", "Stage/Gold"}, false);
    if (i < 3)
      l.Block("Rope", nullptr, {x + 0.275f, 0.82f, z + 0.55f}, {0.035f, 0.035f, 1.23f}, {"Meshes/Cube", "Stage/PaintRed"}, false,
              {0, 26.6f, 0});
  }
  // Each character that goes down raises the next mini event (0, 1, ...), which opens the gate
  // of the next one in the queue. Only going down counts: a grab or a freeze of a character
  // runs its (empty) hold action instead, so the next in line stays behind its gate.
  SceneObject* caller = l.Block("QueueCaller", nullptr, {1.9f, 1.15f, 4.6f}, {0.25f, 0.08f, 0.25f},
                                {"Meshes/Cylinder", "Stage/Metal"}, false);
  Component* invoker = Add(caller, "MiniEventInvoker");
  const json next = {{"calls", json::array({{{"target", RefTo(invoker)}, {"methodName", "InvokeMiniEvent"}}})}};
  const Placement places[] = {{{-0.35f, 0, 0.5f}, kFacing + 10}, {{0.25f, 0, 1.6f}, kFacing - 10},
                              {{0.85f, 0, 2.7f}, kFacing + 5}, {{1.45f, 0, 3.8f}, kFacing - 15}};
  const char* names[] = {"First", "Second", "Third", "Fourth"};
  for (int i = 0; i < 4; ++i) {
    SceneObject* c = l.Character(places[i], names[i]);
    Set(Get(c, "AlienProfile"), {{"triggerAnAction", true}, {"dontPlayThrowActionOnGrab", true}});
    Add(c, "HitAction", {{"actionEvent", next}});
    if (i > 0) Add(c, "QueuedCharacterGate", {{"enableOnMiniEventId", i - 1}, {"waitingSign", RefTo(WaitingSign(l, c, places[i].yaw))}});
  }
}

}  // namespace smk::tools::authoring
