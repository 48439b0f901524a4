// Level pieces that bring characters somewhere: landing points, tags that follow a body,
// magnets and rides.
#include "tools/level_author/Authoring.h"

#include "engine/core/ProjectSettings.h"
#include "engine/data/JsonState.h"
#include "engine/physics/Collider.h"

namespace smk::tools::authoring {

using namespace engine;

SceneObject* LevelBuilder::Landing(const std::string& name, Vec3 at) {
  SceneObject* o = SceneObject::Create(name, root_->transform());
  o->transform()->SetPosition(at);
  return o;
}

SceneObject* LevelBuilder::Tag(const std::string& name, SceneObject* carrier, Vec3 offset, SceneObject* landing, float size) {
  if (!carrier || !landing) throw AuthoringError(name_ + ": " + name + " needs a character to follow and a landing");
  Transform* hips = Child(carrier, "Model/Hips")->transform();
  SceneObject* tag = SceneObject::Create(name, root_->transform());
  // where the Positioner keeps it, already now, so that the checks see it there
  tag->transform()->SetPosition(hips->position() + offset);
  Add(tag, "Positioner", {{"targetPoint", RefTo(hips)}, {"offsetVector", Vec(offset)}});
  // drawn only: a golden ball on a short stick, held up so that it shows over the bodies
  Block("Stick", tag->transform(), {0, 0.25f, 0}, {0.04f, 0.25f, 0.04f}, {"Meshes/Cylinder", "Stage/Gold"}, false);
  Block("Ball", tag->transform(), {0, 0.55f, 0}, {0.3f, 0.3f, 0.3f}, {"Meshes/Sphere", "Stage/Gold"}, false);

  // The zone that moves whoever enters it wakes only when its carrier goes down or is seized,
  // so it never takes its own carrier (whose root goes off at that moment) along.
  SceneObject* zone = SceneObject::Create("Zone", tag->transform());
  const int noRays = ProjectSettings::Get().NameToLayer("Ignore Raycast");
  if (noRays >= 0) zone->SetLayer(noRays);  // never in the way of a finger's or a weapon's aim
  auto* box = zone->AddComponent<BoxCollider>();
  box->size = {size, size, size};
  box->isTrigger = true;
  Add(zone, "RepositionTrigger", {{"transferringPos", RefTo(landing->transform())}});
  zone->SetActive(false);
  Set(Get(carrier, "AlienProfile"), {{"triggerAnAction", true}});
  const json wake = {{"target", RefTo(zone)}, {"methodName", "SetActive"}, {"argKind", "Bool"}, {"boolArg", true}};
  const ClassInfo* hit = ClassInfo::Find("HitAction");
  Component* action = hit ? carrier->GetComponent(*hit) : nullptr;
  if (!action) {
    Add(carrier, "HitAction", {{"actionEvent", {{"calls", json::array({wake})}}}});
  } else {
    json calls = json::array();
    json state = json::parse(ToJson(action), nullptr, false);
    if (state.is_object() && state.contains("actionEvent")) calls = state["actionEvent"].value("calls", json::array());
    calls.push_back(wake);
    Set(action, {{"actionEvent", {{"calls", calls}}}});
  }
  return tag;
}

SceneObject* LevelBuilder::Magnet(const std::string& name, Vec3 at, const std::vector<SceneObject*>& pulled, float force) {
  SceneObject* m = SceneObject::Create(name, root_->transform());
  m->transform()->SetPosition(at);
  json aliens = json::array();
  for (SceneObject* c : pulled) aliens.push_back(RefTo(Get(c, "AlienProfile")));
  Add(m, "AttractionForce", {{"aliens", aliens}, {"attractionForce", force}});
  // a horseshoe magnet on a post, drawn only: the bodies it pulls pass under it
  Block("Post", m->transform(), {0, 1.0f, 0.35f}, {0.08f, 1.0f, 0.08f}, {"Meshes/Cylinder", "Stage/Metal"}, false);
  Block("Arm", m->transform(), {0, 1.95f, 0.15f}, {0.08f, 0.08f, 0.5f}, {"Meshes/Cube", "Stage/Metal"}, false);
  Block("Bow", m->transform(), {0, 1.75f, -0.1f}, {0.55f, 0.14f, 0.14f}, {"Meshes/Cube", "Stage/PaintRed"}, false);
  for (float x : {-0.22f, 0.22f})
    Block("Pole", m->transform(), {x, 1.55f, -0.1f}, {0.13f, 0.3f, 0.14f}, {"Meshes/Cube", x < 0 ? "Stage/PaintRed" : "Stage/Metal"},
          false);
  return m;
}

void LevelBuilder::Ride(SceneObject* character, Transform* target, Vec3 offset) {
  if (!character || !target) throw AuthoringError(name_ + ": a ride needs a character and what it rides");
  character->transform()->SetPosition(target->position() + offset);
  Add(character, "Positioner", {{"targetPoint", RefTo(target)}, {"offsetVector", Vec(offset)}});
}

}  // namespace smk::tools::authoring
