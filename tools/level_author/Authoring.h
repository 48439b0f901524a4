#pragma once
// Building blocks of the authored levels: a level root with its counter and camera, stage
// geometry, props, and characters placed as full copies of their template.
//
// Game components are added by class name and configured from JSON (the same member tables the
// templates use), so a level reads like the data it becomes, and a renamed class or field stops
// the program with a message naming the level, the object and the field instead of writing a
// level the game cannot load.
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace smk::tools::authoring {

using nlohmann::json;

// Thrown for anything that would make a broken level.
struct AuthoringError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A reference field value: {"instanceId": id}, or null for none.
json RefTo(const engine::Object* o);
json Vec(engine::Vec3 v);
json Col(engine::Color c);

// Adds a component of the named class and sets the given fields.
engine::Component* Add(engine::SceneObject* o, const std::string& cls, const json& fields = json::object());
// Sets fields of an existing component.
void Set(engine::Component* c, const json& fields);
// The first component of the named class on the object, or an error.
engine::Component* Get(engine::SceneObject* o, const std::string& cls);
// Every component of the named class under the object (inactive objects included).
std::vector<engine::Component*> AllUnder(engine::SceneObject* o, const std::string& cls);
// The descendant at a "/" path, or an error naming it.
engine::SceneObject* Child(engine::SceneObject* o, const std::string& path);
// The object's "/" path from its root, as the author's messages name it.
std::string Where(const engine::SceneObject* o);

struct Placement {
  engine::Vec3 position;
  float yaw = 0;  // degrees about y
};

// Look of a piece of stage geometry.
struct Look {
  std::string mesh = "Meshes/Cube";
  std::string material = "Materials/Default";
};

class LevelBuilder {
 public:
  // A new level root in `scene`; the character template is loaded by resource name.
  LevelBuilder(engine::Scene* scene, const std::string& levelName, const std::string& characterTemplate);

  engine::SceneObject* root() const { return root_; }
  const std::string& name() const { return name_; }

  // The level camera (also wired into the LevelComponent), its reach and optional fog.
  engine::Camera* Camera(engine::Vec3 position, engine::Vec3 euler, float fov, engine::Color background,
                         float distanceOffset = 0, bool keepOriginalFov = false);
  void Fog(engine::Color color, int mode, float start, float end);

  // Geometry with a mesh, a material and (unless `solid` is false) a box or mesh collider.
  engine::SceneObject* Block(const std::string& name, engine::Transform* parent, engine::Vec3 position,
                             engine::Vec3 scale, const Look& look, bool solid = true, engine::Vec3 euler = {});
  // The floor the characters stand on, tagged "Ground".
  engine::SceneObject* Ground(engine::Vec3 size, const std::string& material, engine::Vec3 position = {});

  // Props of the level (all rest until something reaches them).
  engine::SceneObject* Bottle(const std::string& name, engine::Vec3 position, const std::string& material,
                              engine::Transform* parent = nullptr);
  engine::SceneObject* Crate(const std::string& name, engine::Vec3 position, float size, float yaw = 0);
  engine::SceneObject* Statue(const std::string& name, engine::Vec3 position, float height);
  engine::SceneObject* DamagingStrip(const std::string& name, engine::Vec3 position, engine::Vec3 size);
  // A bin that, when struck, throws a piece of trash out of its top.
  engine::SceneObject* TrashBin(const std::string& name, engine::Vec3 position);
  // A placeholder figure that turns into a ragdoll when struck (counts as a character).
  engine::SceneObject* Placeholder(const std::string& name, const Placement& at, const std::string& figureTemplate);

  // Pieces that bring characters somewhere (tools/level_author/Movers.cpp).
  // Where a mover puts a character's root: at `at`, e.g. on the top of a strip (a root put into
  // the strip would have its body start inside it when it falls).
  engine::SceneObject* Landing(const std::string& name, engine::Vec3 at);
  // A tag that keeps to a character's hips at `offset` (Positioner) and moves any standing
  // character whose root enters it to `landing` (RepositionTrigger); shown as a small ball.
  engine::SceneObject* Tag(const std::string& name, engine::SceneObject* carrier, engine::Vec3 offset,
                           engine::SceneObject* landing, float size = 0.6f);
  // A magnet whose foot is at `at`: it pulls the listed characters towards its foot once they
  // are down (AttractionForce).
  engine::SceneObject* Magnet(const std::string& name, engine::Vec3 at, const std::vector<engine::SceneObject*>& pulled,
                              float force);
  // Keeps a character's root at `target` + `offset` every frame (Positioner on the root).
  void Ride(engine::SceneObject* character, engine::Transform* target, engine::Vec3 offset);

  // A character: a copy of the character template, marked for the baker. An empty name keeps
  // the template's name.
  engine::SceneObject* Character(const Placement& at, const std::string& name = "");

  // Characters placed so far (roots of the copies).
  const std::vector<engine::SceneObject*>& characters() const { return characters_; }

  // Counts the characters (placeholder figures too) into the PuppetCountManager, checks that
  // every one of them can be aimed at from the level camera and closes the stage with
  // invisible walls on the "Boundry" layer along the picture's sides and back (so nothing
  // knocked about leaves the view), checking that the camera sees the whole stage. It also
  // checks that every weapon the player can hold (not only `weapons`, the PunchType names the
  // level is made for) can take every character down: some part of each acts on that weapon's
  // reach (struck, seized, frozen or dissolved) and shows to the level camera above the aim
  // floor with no solid stage piece in between (nor, for what flies, an unseen wall). It also
  // checks that every trigger of the level is one something can enter. Returns the count.
  int Finish(const std::vector<std::string>& weapons = {"Simple"});

 private:
  void StageBounds();
  engine::SceneObject* Holder();  // inactive holder of the level's own templates (trash)
  void CheckWeaponReach(const std::vector<std::string>& weapons) const;
  void CheckTriggers() const;
  void CheckStrips() const;  // tools/level_author/StripReach.cpp

  engine::Scene* scene_;
  std::string name_;
  engine::SceneObject* root_ = nullptr;
  engine::SceneObject* characterTemplate_ = nullptr;
  engine::SceneObject* holder_ = nullptr;
  engine::Camera* camera_ = nullptr;
  std::vector<engine::SceneObject*> characters_;
  std::vector<engine::SceneObject*> placeholders_;
};

}  // namespace smk::tools::authoring
