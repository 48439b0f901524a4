#include "tools/level_author/LevelsSpikes.h"
#include "tools/level_author/LevelPalette.h"

namespace smk::tools::authoring {

using namespace engine;

// A magnet at the back drags the front pair once they are down; the golden tag each carries
// sends whoever it touches on the way onto the spike strip under the magnet.
void SpikesMagnet(LevelBuilder& l) {
  l.Camera({0, 3.4f, -6.2f}, {20, 0, 0}, 52, kDusk, 0.3f);
  l.Ground({12, 0, 12}, "Stage/Stone", {0, 0, 2});
  l.DamagingStrip("Spikes", {0, 0, 3.7f}, {3.6f, 0.12f, 0.7f});
  SceneObject* left = l.Landing("LandingLeft", {-0.9f, 0.12f, 3.7f});
  SceneObject* right = l.Landing("LandingRight", {0.9f, 0.12f, 3.7f});
  SceneObject* runner = l.Character({{-0.9f, 0, 0.4f}, kFacing + 10}, "Runner");
  SceneObject* dasher = l.Character({{0.9f, 0, 0.5f}, kFacing - 10}, "Dasher");
  SceneObject* guard = l.Character({{-0.7f, 0, 2.1f}, kFacing + 5}, "Guard");
  SceneObject* porter = l.Character({{0.7f, 0, 2.2f}, kFacing - 5}, "Porter");
  l.Tag("Tag", runner, {0, 0.2f, 0.75f}, left);
  l.Tag("Tag", dasher, {0, 0.2f, 0.75f}, right);
  l.Magnet("Magnet", {0, 0.3f, 4.2f}, {runner, dasher, guard, porter}, 45);
}

// Night lanterns: each character carries a lantern, and a body seized and swung into another
// sends that one, by its lantern, into one of the spike pits at the sides.
void SpikesLanterns(LevelBuilder& l) {
  l.Camera({0, 4.2f, -5.8f}, {28, 0, 0}, 54, kNight, 0.3f);
  l.Fog({0.12f, 0.14f, 0.26f, 1}, 1, 6, 20);
  l.Ground({12, 0, 12}, "Stage/Night", {0, 0, 2});
  l.DamagingStrip("Pit", {-2.1f, 0, 2.2f}, {0.8f, 0.12f, 3.0f});
  l.DamagingStrip("Pit", {2.1f, 0, 2.2f}, {0.8f, 0.12f, 3.0f});
  SceneObject* pitL = l.Landing("PitLeft", {-2.1f, 0.12f, 2.2f});
  SceneObject* pitR = l.Landing("PitRight", {2.1f, 0.12f, 2.2f});
  SceneObject* swinger = l.Character({{0, 0, 0.8f}, kFacing}, "Swinger");
  SceneObject* west = l.Character({{-1.0f, 0, 2.0f}, kFacing + 20}, "West");
  SceneObject* east = l.Character({{1.0f, 0, 2.3f}, kFacing - 20}, "East");
  SceneObject* keeper = l.Character({{0.1f, 0, 3.3f}, kFacing}, "Keeper");
  l.Tag("Lantern", swinger, {0, 0.35f, 0.75f}, pitL);
  l.Tag("Lantern", west, {0.75f, 0.35f, 0}, pitR);
  l.Tag("Lantern", east, {-0.75f, 0.35f, 0}, pitL);
  l.Tag("Lantern", keeper, {0, 0.35f, -0.75f}, pitR);
}

}  // namespace smk::tools::authoring
