#include "tools/level_author/LevelsLoot.h"

#include "engine/core/Clone.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/Texture.h"

namespace smk::tools::authoring {

using namespace engine;

namespace {

// The reward sequence, in the order of the weapon unlock sequence of the game scene (both move
// one shared index on, so they must list the same weapons in the same order).
const char* const kRewards[] = {"SpiderMan", "Arrow", "Canon", "Knife", "WhipLash", "Slingshot"};

// References to the game's resources, which the level file names by resource.
json TemplateRef(const LevelBuilder& l, const std::string& name, const std::string& cls) {
  SceneObject* t = Resources::LoadTemplate(name);
  if (!t) throw AuthoringError(l.name() + ": no template " + name);
  return RefTo(Get(t, cls));
}
json TextureRef(const LevelBuilder& l, const std::string& name) {
  Texture* t = Resources::Load<Texture>(name);
  if (!t) throw AuthoringError(l.name() + ": no picture " + name);
  return RefTo(t);
}

}  // namespace

SceneObject* LootBox(LevelBuilder& l, Vec3 at, float yaw) {
  SceneObject* crateTemplate = Resources::LoadTemplate("Props/LootCrate");
  if (!crateTemplate) throw AuthoringError(l.name() + ": no template Props/LootCrate");
  SceneObject* box = SceneObject::Create("LootBox", l.root()->transform());
  box->transform()->SetLocalPosition(at);
  box->transform()->SetLocalEulerAngles({0, yaw, 0});
  SceneObject* crate = Instantiate(crateTemplate, box->transform());
  crate->SetName("Crate");
  SceneObject* spot = SceneObject::Create("SpawningPos", box->transform());
  spot->transform()->SetLocalPosition({0, 0.95f, 0});

  // When the level starts the loot box puts its reusable pieces back (Recycle) and wobbles.
  Component* wobble = Add(box, "TweenAnimation", {{"kind", "PunchRotation"},
                                                  {"target", RefTo(crate->transform())},
                                                  {"endValue", json::array({0, 0, 12})},
                                                  {"duration", 0.6},
                                                  {"vibrato", 8},
                                                  {"autoplay", false}});
  Component* loot = Add(box, "LootBoxSystem", {{"spawningPos", RefTo(spot->transform())}, {"wobbleAnim", RefTo(wobble)}});
  Add(box, "EnableDelayedEvent",
      {{"delay", 0}, {"actionEvent", {{"calls", json::array({{{"target", RefTo(loot)}, {"methodName", "Recycle"}}})}}}});
  json rewards = json::array();
  for (const char* weapon : kRewards)
    rewards.push_back({{"sprite", TextureRef(l, std::string("Renders/Punch_") + weapon)},
                       {"punchItemPrefab", TemplateRef(l, std::string("Props/PunchItems/") + weapon, "PunchItem")}});
  Component* spawner = Add(box, "PunchSpawner", {{"punchSpawningData", rewards}, {"lootBoxSystem", RefTo(loot)}});

  // Breaking the crate does its first action: that becomes one that bursts the confetti and
  // hands out the reward.
  DestroyImmediate(Get(crate, "HitParticleInvoke"));
  Component* opening = Add(crate, "HitAction");
  Component* confetti = Add(crate, "HitParticleInvoke", {{"cashVfx", RefTo(Get(Child(crate, "Confetti"), "ParticleSystem"))}});
  Set(opening, {{"actionEvent",
                 {{"calls", json::array({{{"target", RefTo(confetti)}, {"methodName", "DoAction"}},
                                         {{"target", RefTo(spawner)}, {"methodName", "SpawnPunchBasedOnLevel"}}})}}}});
  return box;
}

}  // namespace smk::tools::authoring
