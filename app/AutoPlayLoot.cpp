/*
 * Opens a level's loot box with a simulated press, as a small state machine stepped once per call.
 * WantsTheFinger hands its arguments to a single static Opener, which first notices a change of
 * level and then moves from Idle to Holding to Watching and back. It returns true from the press
 * until the watch is over. The lift happens in a later call, so after a true the caller has to
 * keep asking and leave the pointer alone.
 */
#include "app/AutoPlayLoot.h"

#include <string>

#include "core/InputHandling.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "weapons/PunchItem.h"
#include "weapons/PunchSpawner.h"

namespace smackaroo {

using namespace Torvik::Smackaroo::Scripts;
using Components::PunchSpawner;

namespace {

constexpr double kHoldSeconds = 0.3;
constexpr double kWatchSeconds = 1.5;  // after the lift: the glove reaches the crate
constexpr int kTries = 2;

enum class Step { Idle, Holding, Watching };

struct Opener {
  int64_t levelId = 0;
  engine::Ref<PunchSpawner> spawner;
  bool toOpen = false;
  // LevelShown leaves this count alone, so the alternation between opened and skipped boxes runs
  // on from level to level.
  int met = 0;  // loot boxes seen this run
  int tries = 0;
  Step step = Step::Idle;
  double stepStart = 0;
  engine::Vec2 at;
  std::string levelName;

  double Now() const { return engine::Time::realtimeSinceStartup; }

  void LevelShown(engine::SceneObject* level) {
    int64_t id = level ? level->InstanceId() : 0;
    // Same level as on the last call: keep the step, the tries and the chosen box. With no level
    // the id is 0, which matches the initial value.
    if (id == levelId) return;
    levelId = id;
    spawner = nullptr;
    step = Step::Idle;
    tries = 0;
    toOpen = false;
    levelName = level ? level->name() : "";
    PunchSpawner* s = level ? level->GetComponentInChildren<PunchSpawner>(true) : nullptr;
    if (!s) return;
    spawner = s;
    // The first box counts as 0 and is opened, the second as 1 and is left, the third as 2 and is
    // opened.
    toOpen = met++ % 2 == 0;
  }

  void Opened(PunchSpawner* s, const char* how) {
    Systems::PunchItem* item = s->_curPunchItem.get();
    engine::Log::Info("AutoPlayLoot: " + levelName + ": the loot box was " + how + ", its pickup: " +
                      (item ? engine::EnumName(item->GetPunchType()) : std::string("(gone)")));
    // Letting go of the spawner ends the matter for this level: Idle returns at its null check and
    // the box is logged once.
    spawner = nullptr;
  }

  // A screen point on the crate where the first thing a finger meets is the crate.
  bool Aim(engine::Camera* cam, float floor, engine::Vec2& out) const {
    engine::BoxCollider* box = nullptr;
    for (engine::BoxCollider* c : spawner->sceneObject()->GetComponentsInChildren<engine::BoxCollider>())
      if (c->enabled() && c->sceneObject()->name() == "Crate") box = c;
    if (!box) return false;
    engine::Vec3 s = cam->WorldToScreenPoint(box->transform()->TransformPoint(box->center));
    engine::Rect view = cam->pixelRect();
    if (s.z <= cam->nearClipPlane || s.x < view.x || s.x > view.x + view.width || s.y < floor ||
        s.y > view.y + view.height)
      return false;
    engine::Vec2 p{s.x, s.y};
    // what a finger sees: not the stage's invisible walls
    uint32_t sight = engine::Physics::DefaultRaycastLayers;
    // A negative index means there is no such layer, and the mask stays as it is; shifting by it
    // would be undefined.
    if (int walls = engine::ProjectSettings::Get().NameToLayer("Boundry"); walls >= 0) sight &= ~(1u << walls);
    engine::RaycastHit hit;
    // Meeting another collider first fails the aim. Idle then looks again on a later call, and no
    // try is used up, since tries grows after a successful aim.
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(p), 200, sight, hit) ||
        hit.collider.get() != box)
      return false;
    if (engine::SceneObject* ui = engine::EventSystem::Get().Raycast(p))
      if (!ui->GetComponent<Components::InputHandling>()) return false;
    out = p;
    return true;
  }

  bool Frame(Systems::Controllers::ControllerBase* controller, engine::Camera* cam, engine::SceneObject* level,
             bool levelOver, bool settled, float floor) {
    LevelShown(level);
    PunchSpawner* s = spawner.get();
    switch (step) {
      case Step::Idle: {
        if (!s || !s->sceneObject()->activeInHierarchy()) return false;
        if (s->_isSpawned) {  // something flung into the crate broke it
          Opened(s, "knocked open");
          return false;
        }
        if (!toOpen) {
          engine::Log::Info("AutoPlayLoot: " + levelName + ": a loot box, left for the level's end");
          spawner = nullptr;
          return false;
        }
        if (levelOver || !settled || !controller || !cam || tries >= kTries) return false;
        if (engine::Input::GetMouseButton(0)) return false;
        if (!Aim(cam, floor, at)) return false;
        ++tries;
        engine::Log::Info("AutoPlayLoot: " + levelName + ": punching the loot box open");
        engine::Input::InjectPointer(at, true);
        step = Step::Holding;
        stepStart = Now();
        return true;
      }
      case Step::Holding:
        if (Now() - stepStart < kHoldSeconds) return true;
        engine::Input::InjectPointer(at, false);
        step = Step::Watching;
        stepStart = Now();
        return true;
      case Step::Watching: {
        if (Now() - stepStart < kWatchSeconds) return true;
        // Back to Idle whatever came of it. A box still shut after the first press gets a second;
        // after that tries equals kTries, so the warning is logged and no more presses follow.
        step = Step::Idle;
        if (s && s->_isSpawned) {
          Opened(s, "punched open");
        } else if (tries >= kTries) {
          engine::Log::Warning("AutoPlayLoot: " + levelName + ": the loot box did not open");
        }
        return false;
      }
    }
    return false;
  }
};

Opener& O() {
  static Opener o;
  return o;
}

}  // namespace

bool AutoPlayLoot::WantsTheFinger(Systems::Controllers::ControllerBase* controller, engine::Camera* cam,
                                  engine::SceneObject* level, bool levelOver, bool settled, float aimFloor) {
  return O().Frame(controller, cam, level, levelOver, settled, aimFloor);
}

}  // namespace smackaroo
