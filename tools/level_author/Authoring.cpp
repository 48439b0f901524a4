#include "tools/level_author/Authoring.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/WeaponTable.h"
#include "damage/Capabilities.h"
#include "damage/PartRelay.h"
#include "engine/core/ProjectSettings.h"

#include "engine/core/Clone.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/data/JsonState.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RendererComponent.h"
#include "tools/level_author/OrientedBox.h"
#include "tools/level_baker/Baker.h"

namespace smk::tools::authoring {

using namespace engine;

namespace {
// The screen the levels are checked against: the game's portrait default, with the banner
// strip the level camera leaves free, and the height below which the weapons do not aim.
constexpr int kCheckWidth = 540, kCheckHeight = 960;
// The narrowest phone screen the levels are made to be played on.
constexpr int kNarrowWidth = 390, kNarrowHeight = 844;
constexpr float kBannerViewportY = 0.08f;
constexpr float kAimFloor = 300;
// Body parts of each character (or all it has) that must show above the aim floor.
constexpr int kAimableParts = 3;

template <class T>
T* LoadAsset(const std::string& name) {
  T* a = Resources::Load<T>(name);
  if (!a) throw AuthoringError("no " + std::string(T::StaticClass().name) + " resource \"" + name + "\"");
  return a;
}

// World-space box around a collider's shape (mesh colliders: none).
struct Box {
  Vec3 lo, hi;
  bool valid = false;
  bool Touches(const Box& o, float margin) const {
    return valid && o.valid && lo.x <= o.hi.x + margin && o.lo.x <= hi.x + margin && lo.y <= o.hi.y + margin &&
           o.lo.y <= hi.y + margin && lo.z <= o.hi.z + margin && o.lo.z <= hi.z + margin;
  }
};
Box WorldBox(const Collider* c) {
  const OrientedBox turned = OrientedBox::Of(c);
  if (!turned.valid) return {};
  Box box;
  turned.Bounds(box.lo, box.hi);
  box.valid = true;
  return box;
}

// Children are added with Create, which wants a parent; roots go into the level's scene.
SceneObject* NewChild(const std::string& name, Transform* parent) { return SceneObject::Create(name, parent); }
}  // namespace

json RefTo(const Object* o) {
  if (!o) return nullptr;
  return json{{"instanceId", o->InstanceId()}};
}
json Vec(Vec3 v) { return json::array({v.x, v.y, v.z}); }
json Col(Color c) { return json::array({c.r, c.g, c.b, c.a}); }

Component* Add(SceneObject* o, const std::string& cls, const json& fields) {
  const ClassInfo* info = ClassInfo::Find(cls);
  if (!info || !info->isComponent) throw AuthoringError(Where(o) + ": no component class " + cls);
  Component* c = o->AddComponent(*info);
  if (!c) throw AuthoringError(Where(o) + ": cannot add a " + cls);
  Set(c, fields);
  return c;
}

void Set(Component* c, const json& fields) {
  if (fields.empty()) return;
  std::string error;
  if (!FromJsonOverwrite(fields.dump(), c, &error))
    throw AuthoringError(Where(c->sceneObject()) + ": " + c->GetClass().name + ": " + error);
}

Component* Get(SceneObject* o, const std::string& cls) {
  const ClassInfo* info = ClassInfo::Find(cls);
  Component* c = info ? o->GetComponent(*info) : nullptr;
  if (!c) throw AuthoringError(Where(o) + ": has no " + cls);
  return c;
}

std::vector<Component*> AllUnder(SceneObject* o, const std::string& cls) {
  std::vector<Component*> out;
  const ClassInfo* info = ClassInfo::Find(cls);
  if (!info) return out;
  o->VisitDepthFirst(true, [&](const SceneObject* x) {
    for (size_t i = 0; i < x->componentCount(); ++i)
      if (x->componentAt(i)->IsA(*info)) out.push_back(x->componentAt(i));
    return true;
  });
  return out;
}

SceneObject* Child(SceneObject* o, const std::string& path) {
  Transform* t = o->transform()->Find(path);
  if (!t) throw AuthoringError(Where(o) + ": no child \"" + path + "\"");
  return t->sceneObject();
}

LevelBuilder::LevelBuilder(Scene* scene, const std::string& levelName, const std::string& characterTemplate)
    : scene_(scene), name_(levelName) {
  auto holder = std::make_unique<SceneObject>();
  holder->SetName(levelName);
  root_ = holder.get();
  World::Get().AdoptRoot(scene_, std::move(holder));
  characterTemplate_ = Resources::LoadTemplate(characterTemplate);
  if (!characterTemplate_) throw AuthoringError("no character template \"" + characterTemplate + "\"");
  Add(root_, "LevelComponent");
  Add(root_, "PuppetCountManager");
  Add(root_, "NameLabelManager");
}

engine::Camera* LevelBuilder::Camera(Vec3 position, Vec3 euler, float fov, Color background, float distanceOffset,
                                     bool keepOriginalFov) {
  SceneObject* cam = NewChild("LevelCamera", root_->transform());
  cam->transform()->SetLocalPosition(position);
  cam->transform()->SetLocalEulerAngles(euler);
  camera_ = cam->AddComponent<engine::Camera>();
  camera_->fieldOfView = fov;
  camera_->clearFlags = CameraClearFlags::Skybox;
  camera_->backgroundColor = background;
  Set(Get(root_, "LevelComponent"), {{"levelCameraTransforms", RefTo(cam->transform())},
                                     {"distanceOffset", distanceOffset},
                                     {"keepOriginalFov", keepOriginalFov}});
  return camera_;
}

void LevelBuilder::Fog(Color color, int mode, float start, float end) {
  SceneObject* fog = NewChild("Fog", root_->transform());
  Add(fog, "FogManager", {{"fogColor", Col(color)}, {"fogMode", mode}, {"fogStartDistance", start}, {"fogEndDistance", end}});
}

SceneObject* LevelBuilder::Block(const std::string& name, Transform* parent, Vec3 position, Vec3 scale, const Look& look,
                                 bool solid, Vec3 euler) {
  SceneObject* o = NewChild(name, parent ? parent : root_->transform());
  o->transform()->SetLocalPosition(position);
  o->transform()->SetLocalEulerAngles(euler);
  o->transform()->SetLocalScale(scale);
  o->AddComponent<MeshFilter>()->SetMesh(LoadAsset<Mesh>(look.mesh));
  o->AddComponent<MeshRenderer>()->SetSharedMaterials({Ref<Material>(LoadAsset<Material>(look.material))});
  if (!solid) return o;
  if (look.mesh == "Meshes/Cube") {
    o->AddComponent<BoxCollider>();
  } else if (look.mesh == "Meshes/Sphere") {
    o->AddComponent<SphereCollider>();
  } else if (look.mesh == "Meshes/Capsule" || look.mesh == "Meshes/Cylinder") {
    // the built-in cylinder and capsule are two units tall and one across
    auto* c = o->AddComponent<CapsuleCollider>();
    c->SetRadius(0.5f);
    c->SetHeight(2.0f);
  } else {
    auto* c = o->AddComponent<MeshCollider>();
    c->SetSharedMesh(LoadAsset<Mesh>(look.mesh));
    c->SetConvex(true);
  }
  return o;
}

SceneObject* LevelBuilder::Ground(Vec3 size, const std::string& material, Vec3 position) {
  // A slab whose top face is at y = position.y, so ragdolls land on it from any height.
  SceneObject* g = Block("Ground", nullptr, position + Vec3{0, -0.25f, 0}, {size.x, 0.5f, size.z}, {"Meshes/Cube", material});
  if (!g->SetTag("Ground")) throw AuthoringError("the project has no \"Ground\" tag");
  // The same floor, drawn only, runs on to the horizon so that fog and haze meet the sky there
  // instead of at the slab's edge.
  Block("GroundToHorizon", nullptr, position + Vec3{0, -0.02f, 0}, {90, 0.02f, 90}, {"Meshes/Cube", material}, false);
  return g;
}

void LevelBuilder::StageBounds() {
  const int layer = ProjectSettings::Get().NameToLayer("Boundry");
  if (layer < 0) throw AuthoringError("the project has no \"Boundry\" layer");
  // Where the picture's left and right edges meet the floor: a line each, from the bottom of
  // the picture to the back of the stage.
  auto onFloor = [&](float sx, float sy, Vec3& out) {
    Ray r = camera_->ScreenPointToRay(Vec3{sx, sy, 0});
    if (r.direction.y > -1e-4f) return false;
    float t = -r.origin.y / r.direction.y;
    if (t <= 0 || t > 60) return false;
    out = r.origin + r.direction * t;
    return true;
  };
  const float bottom = kBannerViewportY * kCheckHeight;
  Vec3 nearL, nearR, midL, midR;
  const float midY = bottom + (kCheckHeight - bottom) * 0.25f;
  if (!onFloor(0, bottom, nearL) || !onFloor(kCheckWidth, bottom, nearR) || !onFloor(0, midY, midL) ||
      !onFloor(kCheckWidth, midY, midR))
    throw AuthoringError(name_ + ": the level camera does not look down onto the floor");
  // The back of the stage: behind the farthest character, and never past what the camera shows.
  float back = nearL.z + 4;
  for (SceneObject* c : characters_) back = std::max(back, c->transform()->position().z + 3.0f);
  for (SceneObject* p : placeholders_) back = std::max(back, p->transform()->position().z + 3.0f);
  auto along = [](Vec3 a, Vec3 b, float z) { return a + (b - a) * ((z - a.z) / (b.z - a.z)); };
  const Vec3 backL = along(nearL, midL, back), backR = along(nearR, midR, back);

  SceneObject* bounds = NewChild("StageBounds", root_->transform());
  bounds->SetLayer(layer);
  // kSlack: the walls stand a little outside the picture, so that the limbs of a character at
  // its edge stay clear of them and a body that lands against one still shows.
  constexpr float kHeight = 6, kThick = 0.6f, kSlack = 0.25f;
  auto wall = [&](const std::string& name, Vec3 a, Vec3 b, float outwards) {
    // boxes whose inner faces run from a to b, standing on the floor. A slanted wall is cut
    // into short pieces: the physics world pairs every body whose bounds meet a wall's
    // axis-aligned bounds, and one long slanted box would have bounds over half the stage.
    Vec3 d = b - a;
    float len = std::sqrt(d.x * d.x + d.z * d.z);
    Vec3 side = Vec3{d.z, 0, -d.x} * (outwards / len);
    const float slant = std::min(std::abs(d.x), std::abs(d.z)) / len;
    const int pieces = std::max(1, static_cast<int>(std::ceil(len * slant / 0.4f)));
    for (int i = 0; i < pieces; ++i) {
      const Vec3 p0 = a + d * (static_cast<float>(i) / pieces), p1 = a + d * (static_cast<float>(i + 1) / pieces);
      SceneObject* w = NewChild(pieces == 1 ? name : name + "_" + std::to_string(i + 1), bounds->transform());
      w->SetLayer(layer);
      w->transform()->SetPosition((p0 + p1) * 0.5f + side * (kThick / 2 + kSlack) + Vec3{0, kHeight / 2 - 0.5f, 0});
      w->transform()->SetEulerAngles({0, std::atan2(d.x, d.z) * kRad2Deg, 0});
      // a whole wall reaches past its ends (closing the back corners); pieces just overlap
      w->transform()->SetLocalScale({kThick, kHeight, len / pieces + (pieces == 1 ? 2 * kThick : 0.1f)});
      w->AddComponent<BoxCollider>();
    }
  };
  wall("Left", nearL, backL, -1);
  wall("Right", nearR, backR, 1);
  wall("Back", backL, backR, -1);
  // No wall on the camera's side: shots fly in from there (a "Boundry" wall removes them), and
  // nothing a weapon pushes goes that way.

  // The camera must see the whole stage: its back corners lie inside the picture.
  for (Vec3 corner : {backL, backR}) {
    Vec3 s = camera_->WorldToScreenPoint(corner + (Vec3{0, 0, 0} - corner) * 0.02f);
    if (s.z <= camera_->nearClipPlane || s.y > kCheckHeight || s.x < -2 || s.x > kCheckWidth + 2)
      throw AuthoringError(name_ + ": the level camera does not see the whole stage (its back edge is out of the picture)");
  }
}

SceneObject* LevelBuilder::Bottle(const std::string& name, Vec3 position, const std::string& material, Transform* parent) {
  // 0.3 units tall, standing on `position`
  SceneObject* b = Block(name, parent, position + Vec3{0, 0.15f, 0}, {0.12f, 0.15f, 0.12f}, {"Meshes/Cylinder", material});
  auto* rb = b->AddComponent<RigidBody>();
  rb->mass = 0.3f;
  rb->isKinematic = true;  // stands still until struck
  Add(b, "HitProp", {{"force", 1.2f}, {"forceDirection", Vec({0.3f, 0.1f, 0.2f})}, {"takeHitFromBoya", true}});
  return b;
}

SceneObject* LevelBuilder::Crate(const std::string& name, Vec3 position, float size, float yaw) {
  SceneObject* c = Block(name, nullptr, position + Vec3{0, size / 2, 0}, {size, size, size}, {"Meshes/Cube", "Stage/Crate"},
                         true, {0, yaw, 0});
  auto* rb = c->AddComponent<RigidBody>();
  rb->mass = 2 * size * size * size + 0.5f;
  rb->isKinematic = true;
  Add(c, "DamageReceiverObjects", {{"pushForce", 4.0f}});
  return c;
}

SceneObject* LevelBuilder::Statue(const std::string& name, Vec3 position, float height) {
  SceneObject* s = Block(name, nullptr, position + Vec3{0, height / 2, 0}, {0.5f, height / 2, 0.5f},
                         {"Meshes/Cylinder", "Stage/Stone"});
  Add(s, "IdleProp");
  Block("Plinth", s->transform(), {0, -1, 0}, {1.6f, 0.15f, 1.6f}, {"Meshes/Cube", "Stage/Stone"}, false);
  return s;
}

SceneObject* LevelBuilder::DamagingStrip(const std::string& name, Vec3 position, Vec3 size) {
  SceneObject* s = Block(name, nullptr, position + Vec3{0, size.y / 2, 0}, size, {"Meshes/Cube", "Stage/Spikes"});
  Add(s, "GroundDamage");
  return s;
}

SceneObject* LevelBuilder::Holder() {
  if (!holder_) {
    holder_ = NewChild("Templates", root_->transform());
    holder_->SetActive(false);  // what is kept here only serves as a template for copies
  }
  return holder_;
}

SceneObject* LevelBuilder::TrashBin(const std::string& name, Vec3 position) {
  SceneObject* bin = Block(name, nullptr, position + Vec3{0, 0.4f, 0}, {0.5f, 0.4f, 0.5f}, {"Meshes/Cylinder", "Stage/Metal"});
  auto* rb = bin->AddComponent<RigidBody>();
  rb->mass = 3;
  rb->isKinematic = true;
  SceneObject* mouth = NewChild("Mouth", bin->transform());
  mouth->transform()->SetLocalPosition({0, 1.3f, 0});
  mouth->transform()->SetLocalEulerAngles({-50, 0, 0});  // thrown up and away from the camera

  SceneObject* trash = Block("Can", Holder()->transform(), {}, {0.1f, 0.08f, 0.1f}, {"Meshes/Cylinder", "Stage/Metal"});
  trash->AddComponent<RigidBody>()->mass = 0.2f;

  Component* spawner = Add(bin, "SpawnTrash", {{"forceAmount", 2.5f},
                                               {"trashPrefab", RefTo(trash)},
                                               {"spawnPos", RefTo(mouth->transform())},
                                               {"useParentDirection", true}});
  // struck: the bin is pushed and throws a can
  Add(bin, "HitProp", {{"force", 6.0f},
                       {"forceDirection", Vec({0.5f, 0, 0})},
                       {"actionAfterPicking",
                        {{"calls", json::array({{{"target", RefTo(spawner)}, {"methodName", "SpawnTheTrashAndThrow"}}})}}}});
  return bin;
}

SceneObject* LevelBuilder::Placeholder(const std::string& name, const Placement& at, const std::string& figureTemplate) {
  SceneObject* t = Resources::LoadTemplate(figureTemplate);
  if (!t) throw AuthoringError("no placeholder figure template \"" + figureTemplate + "\"");
  SceneObject* p = Instantiate(t, root_->transform());
  p->SetName(name);
  p->transform()->SetLocalPosition(at.position);
  p->transform()->SetLocalEulerAngles({0, at.yaw, 0});
  if (AllUnder(p, "DamageReceiverRagDoll").empty())
    throw AuthoringError(figureTemplate + " has no DamageReceiverRagDoll: it would never count");
  placeholders_.push_back(p);
  return p;
}

SceneObject* LevelBuilder::Character(const Placement& at, const std::string& name) {
  SceneObject* c = Instantiate(characterTemplate_, root_->transform());
  if (!name.empty()) c->SetName(name);
  c->transform()->SetLocalPosition(at.position);
  c->transform()->SetLocalEulerAngles({0, at.yaw, 0});
  c->AddComponent<AuthoredCharacter>()->source = characterTemplate_;
  characters_.push_back(c);
  return c;
}

int LevelBuilder::Finish(const std::vector<std::string>& weapons) {
  if (!camera_) throw AuthoringError(name_ + ": no level camera");
  int total = 0;
  for (SceneObject* c : characters_) total += static_cast<int>(AllUnder(c, "AlienProfile").size());
  for (SceneObject* p : placeholders_) total += static_cast<int>(AllUnder(p, "DamageReceiverRagDoll").size());
  if (total == 0) throw AuthoringError(name_ + ": a level needs at least one character");
  Set(Get(root_, "PuppetCountManager"), {{"totalPuppetsInThisLevel", total}});

  CheckStrips();

  // Every character must show a few body parts where a finger can aim: inside the level camera's
  // picture, above the banner strip and the aim floor, on the tall screen the stage is made for
  // and on the narrowest phone screen the game supports (a character at the side of a level can
  // stand outside a narrower picture).
  const int savedW = Screen::width, savedH = Screen::height;
  const Rect savedRect = camera_->rect;
  camera_->rect = {0, kBannerViewportY, 1, 1};  // as the level sets it while banners show
  std::string problem;
  auto check = [&](SceneObject* who, const std::vector<Component*>& parts) {
    int aimable = 0;
    for (Component* part : parts) {
      Vec3 s = camera_->WorldToScreenPoint(part->transform()->position());
      if (s.z > camera_->nearClipPlane && s.x >= 10 && s.x <= Screen::width - 10 && s.y >= kAimFloor + 10 &&
          s.y <= Screen::height - 10)
        ++aimable;
    }
    const int wanted = std::min<int>(kAimableParts, static_cast<int>(parts.size()));
    if (aimable < wanted && problem.empty())
      problem = Where(who) + ": only " + std::to_string(aimable) + " body parts can be aimed at from the level camera at " +
                std::to_string(Screen::width) + "x" + std::to_string(Screen::height);
  };
  for (auto [w, h] : {std::pair{kNarrowWidth, kNarrowHeight}, std::pair{kCheckWidth, kCheckHeight}}) {
    Screen::width = w;
    Screen::height = h;
    for (SceneObject* c : characters_) check(c, AllUnder(c, "ReceiverRagdoll"));
    for (SceneObject* p : placeholders_) check(p, AllUnder(p, "DamageReceiverRagDoll"));
  }
  if (problem.empty()) StageBounds();
  if (problem.empty()) {
    try {
      CheckWeaponReach(weapons);
    } catch (const AuthoringError& e) {
      problem = e.what();
    }
  }
  Screen::width = savedW;
  Screen::height = savedH;
  camera_->rect = savedRect;
  if (!problem.empty()) throw AuthoringError(problem);
  CheckTriggers();
  return total;
}

// ---- what the weapons reach

namespace {

enum class Reach { Strike, Seize, Freeze, Dissolve };

// Every weapon the player can hold, from the weapon table (core/weapons.json) in PunchType
// order: how it acts on a character and whether what it sends flies (the unseen walls stop it).
struct WeaponKind {
  std::string name;
  Reach reach;
  bool flies;
};
Reach ReachNamed(const std::string& weapon, const std::string& reach) {
  if (reach == "Strike") return Reach::Strike;
  if (reach == "Seize") return Reach::Seize;
  if (reach == "Freeze") return Reach::Freeze;
  if (reach == "Dissolve") return Reach::Dissolve;
  throw AuthoringError("core/weapons.json: " + weapon + " has reach \"" + reach +
                       "\"; the level author knows Strike, Seize, Freeze and Dissolve");
}
const std::vector<WeaponKind>& WeaponKinds() {
  static const std::vector<WeaponKind> kinds = [] {
    std::vector<WeaponKind> out;
    for (const auto& w : smk::weapon_table::kWeapons) out.push_back({w.name, ReachNamed(w.name, w.reach), w.flies});
    return out;
  }();
  return kinds;
}

bool ReachOf(const std::string& weapon, Reach& out, bool& flies) {
  for (const WeaponKind& k : WeaponKinds())
    if (k.name == weapon) {
      out = k.reach;
      flies = k.flies;
      return true;
    }
  return false;
}

const char* Takes(Reach r) {
  switch (r) {
    case Reach::Strike: return "takes strikes";
    case Reach::Seize: return "can be seized";
    case Reach::Freeze: return "can be frozen";
    case Reach::Dissolve: return "can be dissolved";
  }
  return "";
}

bool Has(const Component* c, Reach r) {
  using namespace Torvik::Smackaroo::Scripts::Interfaces;
  // a piece that passes what reaches it on to a body part takes what that part takes
  if (auto* relay = dynamic_cast<const Torvik::Smackaroo::Scripts::Components::PartRelay*>(c)) {
    const SceneObject* part = relay->part.get();
    if (!part) return false;
    for (size_t i = 0; i < part->componentCount(); ++i)
      if (part->componentAt(i) != c && !dynamic_cast<const Torvik::Smackaroo::Scripts::Components::PartRelay*>(part->componentAt(i)) &&
          Has(part->componentAt(i), r))
        return true;
    return false;
  }
  switch (r) {
    case Reach::Strike: return dynamic_cast<const IHitAble*>(c) != nullptr;
    case Reach::Seize: return dynamic_cast<const IAttachable*>(c) != nullptr;
    case Reach::Freeze: return dynamic_cast<const IFreezable*>(c) != nullptr;
    case Reach::Dissolve: return dynamic_cast<const IDissolvable*>(c) != nullptr;
  }
  return false;
}

}  // namespace

void LevelBuilder::CheckWeaponReach(const std::vector<std::string>& weapons) const {
  if (weapons.empty()) throw AuthoringError(name_ + ": the level names no weapon it is made for");
  for (const std::string& weapon : weapons) {
    Reach reach;
    bool flies = false;
    if (!ReachOf(weapon, reach, flies)) throw AuthoringError(name_ + ": no weapon called " + weapon);
  }
  std::vector<SceneObject*> who = characters_;
  who.insert(who.end(), placeholders_.begin(), placeholders_.end());
  auto isCharacter = [&](const SceneObject* o) {
    for (SceneObject* c : who)
      for (const SceneObject* p = o; p; p = p->parent())
        if (p == c) return true;
    return false;
  };
  const int boundary = ProjectSettings::Get().NameToLayer("Boundry");
  // What stands between the camera and a character: solid pieces of the stage (the unseen
  // walls on the Boundry layer stop only what flies), each as turned as its piece.
  std::vector<std::pair<OrientedBox, bool>> blockers;
  for (Collider* c : root_->GetComponentsInChildren<Collider>(true)) {
    if (c->isTrigger || isCharacter(c->sceneObject()) || c->sceneObject()->CompareTag("Ground")) continue;
    blockers.push_back({OrientedBox::Of(c), c->sceneObject()->layer() == boundary});
  }
  const Vec3 eye = camera_->transform()->position();
  // The player may hold any weapon on any level, not only those it is made for: every one of
  // them must be able to take every character down.
  for (const WeaponKind& kind : WeaponKinds()) {
    const std::string& weapon = kind.name;
    const Reach reach = kind.reach;
    const bool flies = kind.flies;
    for (SceneObject* c : who) {
      int inSight = 0;
      bool any = false;
      for (Component* part : c->GetComponentsInChildren<Component>(true)) {
        if (!Has(part, reach)) continue;
        any = true;
        Vec3 at = part->transform()->position();
        if (auto* col = part->GetComponent<Collider>()) {
          const OrientedBox b = OrientedBox::Of(col);
          if (b.valid) at = b.center;
        }
        const Vec3 s = camera_->WorldToScreenPoint(at);
        if (s.z <= camera_->nearClipPlane || s.x < 10 || s.x > kCheckWidth - 10 || s.y < kAimFloor + 10 ||
            s.y > kCheckHeight - 10)
          continue;
        bool blocked = false;
        for (auto& [box, onlyFlying] : blockers)
          if ((!onlyFlying || flies) && box.Crosses(eye, at)) blocked = true;
        if (!blocked) ++inSight;
      }
      if (!any)
        throw AuthoringError(Where(c) + ": the " + weapon + " cannot reach it: none of its parts " + Takes(reach));
      if (inSight == 0)
        throw AuthoringError(Where(c) + ": the " + weapon +
                             " cannot reach it: every part it could act on is hidden from the level camera");
    }
  }
}

void LevelBuilder::CheckTriggers() const {
  // A trigger acts only when something enters it: a loose body resting in it, or a character
  // close enough that a hit sends one of its parts into it.
  constexpr float kFlungReach = 3.0f;
  std::vector<Box> movers;
  std::vector<Vec3> feet;
  for (SceneObject* c : characters_) feet.push_back(c->transform()->position());
  for (SceneObject* p : placeholders_) feet.push_back(p->transform()->position());
  for (RigidBody* body : root_->GetComponentsInChildren<RigidBody>(true))
    for (Collider* c : body->sceneObject()->GetComponents<Collider>())
      if (!c->isTrigger) movers.push_back(WorldBox(c));
  for (Collider* trigger : root_->GetComponentsInChildren<Collider>(true)) {
    if (!trigger->isTrigger || trigger->sceneObject()->GetComponent<RigidBody>()) continue;
    const Box box = WorldBox(trigger);
    if (!box.valid) continue;
    bool entered = false;
    for (const Box& m : movers) entered = entered || box.Touches(m, 0.02f);
    for (Vec3 f : feet) {
      const float dx = std::max({box.lo.x - f.x, 0.0f, f.x - box.hi.x});
      const float dz = std::max({box.lo.z - f.z, 0.0f, f.z - box.hi.z});
      entered = entered || (dx * dx + dz * dz <= kFlungReach * kFlungReach && box.lo.y <= f.y + 2.0f);
    }
    if (!entered)
      throw AuthoringError(Where(trigger->sceneObject()) +
                           ": its trigger can never act: nothing rests in it and no character stands within " +
                           std::to_string(static_cast<int>(kFlungReach)) + " units of it");
  }
}

std::string Where(const SceneObject* o) {
  std::string path = o->name();
  for (const SceneObject* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

}  // namespace smk::tools::authoring
