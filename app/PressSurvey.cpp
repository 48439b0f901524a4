/*
 * Finds out at which visible points of a level's characters a press takes that character down. On
 * the first settled build it casts a ray through a grid of screen points and keeps those where a
 * character's body is drawn in front. Then, for each kept point, it injects a press and a release,
 * waits for the outcome, prints a JSON line and builds the level anew. `Survey::Frame` drives this
 * as a state machine, one call a frame. Presses refer to characters by index, so the builds must
 * list them in the same order.
 */
#include "app/PressSurvey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SceneSearch.h"
#include "characters/AlienProfile.h"
#include "characters/BubbleProfile.h"
#include "characters/CharacterPool.h"
#include "characters/QueuedCharacterGate.h"
#include "core/ControllerBase.h"
#include "core/InputHandling.h"
#include "core/InputManager.h"
#include "core/LevelsManager.h"
#include "core/PunchController.h"
#include "characters/DamageReceiverRagDoll.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RendererComponent.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/EventSystem.h"

namespace smackaroo {

using namespace Torvik::Smackaroo::Scripts;
using Components::AlienProfile;
using Components::BubbleProfile;
using Components::DamageReceiverRagDoll;
using Components::QueuedCharacterGate;
using Managers::InputManager;
using Managers::LevelsManager;
using Systems::Controllers::ControllerBase;
using Systems::Controllers::PunchController;

namespace {

// Meshes on this layer count as the weapon: they are taken into the picture whatever layers the
// camera sees, and they hide a point at any depth.
constexpr int kWeaponLayer = 11;
// Grace time beyond the watch frames for the arm to come back, counted at 60 frames a second: 180
// frames.
constexpr float kArmBackSeconds = 3;

// Joins the names from the root down with slashes, as in "root/child/leaf", so that objects with
// the same name can be told apart in the output. Null gives an empty string.
std::string PathOf(const engine::SceneObject* o) {
  std::string path = o ? o->name() : "";
  for (const engine::SceneObject* p = o ? o->parent() : nullptr; p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// A character still to be taken down, as the level lists them (the same order in every build).
struct Target {
  engine::Ref<engine::SceneObject> root;
  engine::Ref<AlienProfile> profile;
  engine::Ref<DamageReceiverRagDoll> figure;
  // `TargetsOf` sets either `profile` or `figure`, and the one that is set decides. With neither
  // there is nothing left to hit, which counts as down.
  bool Down() const {
    if (profile) return profile->IsKilled();
    if (figure) return figure->_isKilled;
    return true;
  }
  // Behind a queue gate that has not opened yet (the gate sits on the character or its marker).
  bool Waiting() const {
    if (!root) return false;
    // Looks on the character and below it first, then on its direct parent and no higher. Without
    // a gate the character is not waiting.
    auto* gate = root->GetComponentInChildren<QueuedCharacterGate>(true);
    if (!gate && root->parent()) gate = root->parent()->GetComponent<QueuedCharacterGate>();
    return gate && !gate->isOpen();
  }
};

// Profiles come first, then ragdoll figures. A position in this list is what `Press::target` and
// `Drawn::owner` store, so a change to the order must hold for all builds of one survey.
std::vector<Target> TargetsOf(engine::SceneObject* level) {
  std::vector<Target> out;
  for (AlienProfile* p : level->GetComponentsInChildren<AlienProfile>()) out.push_back({p->sceneObject(), p, nullptr});
  for (DamageReceiverRagDoll* f : level->GetComponentsInChildren<DamageReceiverRagDoll>())
    out.push_back({f->sceneObject(), nullptr, f});
  return out;
}

// What one drawn mesh is, for the picture: whose body (index into the targets), or not a body.
struct Drawn {
  std::vector<engine::Vec3> positions;  // world space
  std::vector<uint32_t> indices;
  // Corners of the box around `positions`, used to pass over a mesh without testing its triangles.
  engine::Vec3 lo, hi;
  int owner = -1;       // target index, -1: not a character's body
  bool onTop = false;   // drawn over everything (the weapon)
  std::string name;     // the drawn object's name
};

int OwnerOf(const engine::SceneObject* o, const std::vector<Target>& targets) {
  // Climbs from the drawn object towards the root, and the nearest match decides. The label test
  // comes first at each step, so a bubble or sign hung under a character is not taken for its
  // body. If two targets share an object, the lower index wins.
  for (const engine::SceneObject* p = o; p; p = p->parent()) {
    if (p->GetComponent<BubbleProfile>() || p->name() == "WaitingSign") return -1;  // a label over it
    for (size_t i = 0; i < targets.size(); ++i)
      if (targets[i].root.get() == p) return static_cast<int>(i);
  }
  return -1;
}

// Takes a snapshot: vertices are copied in world space, so the rays cast afterwards need no
// further look at the scene. Scenery is included with owner -1, because a wall in front of a
// character must hide it.
std::vector<Drawn> Picture(engine::Camera* cam, const std::vector<Target>& targets) {
  std::vector<Drawn> out;
  engine::Scene* scene = engine::World::Get().activeScene();
  if (!scene) return out;
  for (engine::SceneObject* root : scene->GetRootObjects()) {
    if (!root->activeInHierarchy()) continue;
    for (engine::RendererComponent* r : root->GetComponentsInChildren<engine::RendererComponent>()) {
      // See-through meshes are left out, so a body behind one still counts as showing.
      if (!r->enabled() || r->IsTransparent()) continue;
      const int layer = r->sceneObject()->layer();
      const bool weapon = layer == kWeaponLayer;
      if (!weapon && !cam->SeesLayer(layer)) continue;
      Drawn d;
      engine::Mesh* mesh = nullptr;
      if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(r)) {
        mesh = skinned->mesh();
        if (!mesh) continue;
        std::vector<engine::Vec3> normals;
        // The skinned positions follow the current pose, which the mesh's own vertices do not. The
        // normals are filled in because the call asks for them and are then dropped.
        skinned->ComputeSkinned(d.positions, normals);
      } else if (auto* plain = dynamic_cast<engine::MeshRenderer*>(r)) {
        mesh = plain->mesh();
        if (!mesh) continue;
        for (const engine::Vec3& v : mesh->vertices) d.positions.push_back(r->transform()->TransformPoint(v));
      } else {
        continue;  // lines, particles and text are thin or see-through
      }
      // The box below starts from the first vertex, so a mesh without any has to be skipped here.
      if (d.positions.empty()) continue;
      d.indices = mesh->triangles();
      d.lo = d.hi = d.positions[0];
      for (const engine::Vec3& p : d.positions) {
        d.lo = {std::min(d.lo.x, p.x), std::min(d.lo.y, p.y), std::min(d.lo.z, p.z)};
        d.hi = {std::max(d.hi.x, p.x), std::max(d.hi.y, p.y), std::max(d.hi.z, p.z)};
      }
      d.owner = weapon ? -1 : OwnerOf(r->sceneObject(), targets);
      d.onTop = weapon;
      d.name = r->sceneObject()->name();
      out.push_back(std::move(d));
    }
  }
  return out;
}

// Narrows the stretch [t0, t1] of the ray that lies between both planes of each axis; an empty
// stretch is a miss. With x between -1 and 1, z between 5 and 7, and a ray from the origin along
// (0.5, 0, 1), x allows t up to 2 but z needs at least 5, so it misses. Starting `t0` at 0 rules
// out boxes behind the origin.
bool RayBox(const engine::Ray& ray, engine::Vec3 lo, engine::Vec3 hi) {
  float t0 = 0, t1 = std::numeric_limits<float>::max();
  const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z}, d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
  for (int a = 0; a < 3; ++a) {
    // A ray parallel to this pair of planes would divide by almost zero. It either lies between
    // them all the way, and the axis sets no limit, or it can be rejected at once.
    if (std::abs(d[a]) < 1e-9f) {
      if (o[a] < l[a] || o[a] > h[a]) return false;
      continue;
    }
    float n = (l[a] - o[a]) / d[a], f = (h[a] - o[a]) / d[a];
    if (n > f) std::swap(n, f);
    t0 = std::max(t0, n);
    t1 = std::min(t1, f);
    if (t0 > t1) return false;
  }
  return true;
}

// Distance along the ray to the triangle, both faces, or a negative number.
float RayTriangle(const engine::Ray& ray, engine::Vec3 a, engine::Vec3 b, engine::Vec3 c) {
  const engine::Vec3 e1 = b - a, e2 = c - a;
  const engine::Vec3 p = engine::Vec3::Cross(ray.direction, e2);
  const float det = engine::Vec3::Dot(e1, p);
  // Near zero the ray runs along the triangle's plane. The sign, which tells front from back, is
  // ignored, so both faces count.
  if (std::abs(det) < 1e-12f) return -1;
  const float inv = 1 / det;
  const engine::Vec3 s = ray.origin - a;
  // `u` and `v` are the weights of corners b and c at the crossing point. It is inside when
  // neither is negative and their sum is at most 1; the rest is the weight of a.
  const float u = engine::Vec3::Dot(s, p) * inv;
  if (u < 0 || u > 1) return -1;
  const engine::Vec3 q = engine::Vec3::Cross(s, e1);
  const float v = engine::Vec3::Dot(ray.direction, q) * inv;
  if (v < 0 || u + v > 1) return -1;
  // Measured in lengths of the ray's direction. A plane behind the origin gives a negative value,
  // which the caller drops together with the misses.
  return engine::Vec3::Dot(e2, q) * inv;
}

// Whose body is the first thing drawn along the ray: a target index, or -1 for anything else
// or nothing; `covered` tells whether the weapon, drawn over everything, hides the point.
int FirstDrawn(const engine::Ray& ray, const std::vector<Drawn>& picture, float nearPlane, bool& covered,
               std::string& name) {
  // Goes through the whole picture without stopping at the weapon, because the caller needs both
  // answers: whose body is in front, and whether the weapon hides it. `name` is left as it was
  // when nothing but the weapon is hit.
  float best = std::numeric_limits<float>::max();
  int owner = -1;
  covered = false;
  for (const Drawn& d : picture) {
    if (!RayBox(ray, d.lo, d.hi)) continue;
    for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
      const float t = RayTriangle(ray, d.positions[d.indices[i]], d.positions[d.indices[i + 1]], d.positions[d.indices[i + 2]]);
      // One test removes both the misses, which are negative, and surfaces closer than the near
      // plane, which the camera does not draw.
      if (t < nearPlane) continue;
      if (d.onTop) {
        covered = true;
      } else if (t < best) {
        best = t;
        owner = d.owner;
        name = d.name;
      }
    }
  }
  return owner;
}

// The punch's own choice of what it aims at along a ray (the part inside a character's aiming
// capsule, not the capsule).
struct AimProbe : ControllerBase {
  static bool Cast(const engine::Ray& ray, uint32_t mask, engine::RaycastHit& hit) {
    return CastToPart(ray, RayLength, mask, hit);
  }
};

struct Press {
  engine::Vec2 screen;  // pixels, origin bottom left (as the pointer takes them)
  int target = -1;
  std::string mesh;     // what shows there
};

// `Start` runs once; then `Settle`, `Holding` and `Watching` repeat for each press until `Settle`
// finds none left and the survey ends in `Done`.
enum class Step { Start, Settle, Pressing, Holding, Watching, Done };

struct Survey {
  engine::Platform* platform = nullptr;
  PressSurvey::Settings settings;
  Step step = Step::Start;
  // Counts from the last change of step, so the waits in `Settings` are lengths of a step and not
  // times since the start.
  int frames = 0;
  // The grid is taken once; later builds reuse its points, which assumes the level settles into
  // the same picture.
  bool gridDone = false;
  std::vector<Press> presses;
  size_t next = 0;
  std::vector<Target> targets;
  engine::Ref<LevelsManager> levels;
  engine::Ref<InputManager> input;
  std::string levelName;
  int counted = 0, waiting = 0, waitingCounted = 0, belowFloor = 0, underUi = 0, underWeapon = 0;
  std::string aimedAt, reachedFor;
  std::vector<engine::Ref<engine::RigidBody>> resting;  // props at rest when the press began

  bool FindManagers() {
    if (!levels) levels = FindInActiveScene<LevelsManager>();
    if (!input) input = FindInActiveScene<InputManager>();
    return levels && input;
  }

  // Asked for afresh at each use instead of being stored. The result is null when there is no
  // active controller or when it is not the plain punch, so callers have to test it.
  PunchController* Punch() const {
    ControllerBase* c = input ? input->GetActiveController() : nullptr;
    return c ? engine::SceneObject::Cast<PunchController>(c) : nullptr;
  }

  void Build() {
    // The weapon's pivot hangs under the level camera: take it out before the level goes.
    if (levels->punchPivot) levels->punchPivot->SetParent(nullptr, true);
    if (LevelsManager::LevelComponent* old = levels->curLevel.get()) {
      Pooling::CharacterPool::ReleaseLevel(old->sceneObject());
      // Switched off before `Destroy` is called, so the old level is inactive whenever its
      // destruction takes effect.
      old->sceneObject()->SetActive(false);
      engine::Destroy(old->sceneObject());
    }
    engine::SceneObject* tmpl = engine::Resources::LoadTemplate(LevelsManager::LevelsPath + settings.level);
    levels->curLevel = levels->SpawnLevelPrefab(tmpl ? tmpl->GetComponent<LevelsManager::LevelComponent>() : nullptr);
    levels->AdjustThePunchPivot();
    // The old list referred to the level just destroyed, so it has to be collected again before
    // anything reads it. The indices held by the presses now point at the new characters.
    targets = levels->curLevel ? TargetsOf(levels->curLevel->sceneObject()) : std::vector<Target>{};
    frames = 0;
    step = Step::Settle;
  }

  void Grid(engine::Camera* cam) {
    gridDone = true;
    const std::vector<Drawn> picture = Picture(cam, targets);
    const engine::Rect view = cam->pixelRect();
    const int w = engine::Screen::width, h = engine::Screen::height;
    // columns on multiples of the spacing, rows half a spacing down from the top of the picture
    const int half = settings.spacing / 2;
    // With a spacing of 16 on a 540x960 screen, `half` is 8: rows lie 8, 24 and so on to 952
    // pixels below the top, columns at x 16 to 528. That makes 60 rows of 33 points.
    for (int top = half; top < h; top += settings.spacing)
      for (int x = settings.spacing; x < w; x += settings.spacing) {
        const engine::Vec2 p{static_cast<float>(x), static_cast<float>(h - top)};
        if (p.x < view.x || p.x > view.x + view.width || p.y < view.y || p.y > view.y + view.height) continue;
        bool covered = false;
        std::string mesh;
        const int owner = FirstDrawn(cam->ScreenPointToRay(p), picture, cam->nearClipPlane, covered, mesh);
        // The owner is tested first because -1 must not be used as an index. A character already
        // down after settling is left out, since a press could not show anything about it.
        if (owner < 0 || targets[static_cast<size_t>(owner)].Down()) continue;
        // The exclusions are tried in a fixed order, weapon, interface, floor, and a point leaves
        // at the first that applies. The three counters therefore do not overlap.
        if (covered) {
          ++underWeapon;
          continue;
        }
        // The object carrying `InputHandling` does not exclude a point. Any other interface object
        // found there does, since it lies over the character.
        if (engine::SceneObject* ui = engine::EventSystem::Get().Raycast(p))
          if (!ui->GetComponent<Components::InputHandling>()) {
            ++underUi;
            continue;
          }
        if (p.y < ControllerBase::DefaultBannerHeight) {
          ++belowFloor;  // the punch aims no lower than its floor
          continue;
        }
        presses.push_back({p, owner, mesh});
      }
  }

  void Print(nlohmann::json line) {
    std::printf("%s\n", line.dump().c_str());
    // Flushed line by line, so the results so far reach a pipe or file even if the run is cut
    // short.
    std::fflush(stdout);
  }

  void Judge() {
    const Press& press = presses[next];
    const Target& t = targets[static_cast<size_t>(press.target)];
    // Lists all characters down by now, the pressed one included, so a press that felled a
    // neighbour can be seen.
    nlohmann::json down = nlohmann::json::array();
    for (const Target& o : targets)
      if (o.root && o.Down()) down.push_back(o.root->name());
    const bool ok = t.Down();
    // props the press set moving (the glove met them on its way)
    nlohmann::json struck = nlohmann::json::array();
    // `resting` holds props that were kinematic before the press; one that no longer is has been
    // released to the physics since.
    for (const auto& body : resting)
      if (body && !body->isKinematic) struck.push_back(PathOf(body->sceneObject()));
    const bool wait = pressWaiting;
    // Presses on characters behind a closed gate are totalled separately, so they do not lower the
    // success rate of the rest.
    if (wait) {
      ++waiting;
      waitingCounted += ok;
    } else {
      counted += ok;
    }
    Print({{"pressSurvey", "press"},
           {"level", levelName},
           {"x", press.screen.x},
           {"y", engine::Screen::height - press.screen.y},
           {"character", t.root ? t.root->name() : ""},
           {"shows", press.mesh},
           {"counted", ok},
           {"waiting", wait},
           {"aimedAt", aimedAt},
           {"reachedFor", reachedFor},
           {"down", down},
           {"struck", struck}});
  }
  // Recorded at the moment of the press, because the gate may have opened by the time the outcome
  // is judged.
  bool pressWaiting = false;

  void Finish() {
    // Waiting presses are subtracted below so that "presses" and "counted" cover the same group.
    // With 50 presses of which 8 waited, "presses" is 42.
    const int all = static_cast<int>(presses.size());
    Print({{"pressSurvey", "level"},
           {"level", levelName},
           {"presses", all - waiting},
           {"counted", counted},
           {"waiting", waiting},
           {"waitingCounted", waitingCounted},
           {"belowFloor", belowFloor},
           {"underButtons", underUi},
           {"underWeapon", underWeapon}});
    // Frames may still run after the quit request; this step makes `Frame` return at once, so the
    // totals are printed a single time.
    step = Step::Done;
    if (platform) platform->RequestQuit();
  }

  void Frame() {
    if (step == Step::Done) return;
    if (!FindManagers()) return;
    ++frames;
    switch (step) {
      case Step::Start:
        // The game has to load its own level first, which supplies the name for the output. That
        // level is then replaced, so even the first press meets a fresh build.
        if (!levels->curLevel || frames < 2) return;
        levelName = levels->curLevel->sceneObject()->name();
        if (!Punch()) {
          engine::Log::Error("--press-survey: the plain punch must be in hand (--weapon Simple)");
          Finish();
          return;
        }
        Build();
        return;
      case Step::Settle: {
        if (frames < settings.settleFrames) return;
        PunchController* punch = Punch();
        engine::Camera* cam = punch ? punch->mainCam.get() : nullptr;
        if (!cam) return;
        if (!gridDone) Grid(cam);
        // Also ends a survey whose grid found no point. After the last press the level is built
        // and settled once more before this is reached.
        if (next >= presses.size()) {
          Finish();
          return;
        }
        const Press& press = presses[next];
        engine::RaycastHit hit;
        // Cast before the press is injected, so it shows what the punch would aim at in the
        // untouched level. Empty when the ray meets nothing.
        aimedAt = AimProbe::Cast(cam->ScreenPointToRay(press.screen), static_cast<uint32_t>(punch->aimingLayer), hit) &&
                          hit.collider
                      ? PathOf(hit.collider->sceneObject())
                      : "";
        pressWaiting = targets[static_cast<size_t>(press.target)].Waiting();
        // Emptied first, since the bodies noted for the previous press belonged to the level that
        // has been replaced. Bodies of characters are left out: "struck" is about props.
        resting.clear();
        for (engine::RigidBody* body : levels->curLevel->sceneObject()->GetComponentsInChildren<engine::RigidBody>())
          if (body->isKinematic && OwnerOf(body->sceneObject(), targets) < 0) resting.emplace_back(body);
        engine::Input::InjectPointer(press.screen, true);
        frames = 0;
        step = Step::Holding;
        return;
      }
      case Step::Holding:
        if (frames < settings.holdFrames) return;
        engine::Input::InjectPointer(presses[next].screen, false);
        // what the arm's own ray met, to which the arm reaches out
        if (PunchController* punch = Punch())
          reachedFor = punch->HittingData.collider ? PathOf(punch->HittingData.collider->sceneObject()) : "";
        frames = 0;
        step = Step::Watching;
        return;
      case Step::Watching: {
        // `back` means that the glove's damage collider is off and the arm's tween has ended, so
        // the press can do no more. A missing punch, collider or arm does not hold up the survey.
        PunchController* punch = Punch();
        const bool back = !punch || ((!punch->damageCol || !punch->damageCol->enabled()) &&
                                     (!punch->playerArm || !engine::Tweens::IsTweening(punch->playerArm.get())));
        const bool down = targets[static_cast<size_t>(presses[next].target)].Down();
        // A character that is down cuts the watch short, after more than two frames; otherwise the
        // full watch time must pass.
        const bool watched = frames >= settings.watchFrames || (down && frames > 2);
        // Both conditions are needed, but only up to a limit. With `watchFrames` at 120, a
        // character down at frame 5 and an arm back at 40 give a verdict at 40; a press without
        // effect is judged at 120 at the earliest, and at 300 even if the arm is still moving.
        if (!(watched && back) && frames < settings.watchFrames + static_cast<int>(kArmBackSeconds * 60)) return;
        // The order matters: `Judge` reads the press at `next` and the present characters, so it
        // must run before the index moves on and before `Build` replaces them.
        Judge();
        ++next;
        Build();
        return;
      }
      default:
        return;
    }
  }
};

// The single survey of the program, created at first use. Both the settings and the per-frame
// callback reach it through here.
Survey& S() {
  static Survey s;
  return s;
}

}  // namespace

void PressSurvey::Enable(engine::Platform* platform, const Settings& settings) {
  Survey& s = S();
  // Read before the platform is stored, since a platform already set is the sign that the callback
  // was registered. A later call changes platform and settings but does not start the survey again
  // or add a second callback.
  const bool first = !s.platform;
  s.platform = platform;
  s.settings = settings;
  if (!first) return;
  // After the frame steps: what is injected now is applied by the next frame's input step.
  engine::World::Get().AddSystem(engine::Phase::Routines, [] { S().Frame(); });
}

}  // namespace smackaroo
