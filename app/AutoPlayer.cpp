#include "app/AutoPlayer.h"

#include "app/AutoPlayAds.h"
#include "app/AutoPlayHands.h"
#include "app/AutoPlayLoot.h"
#include "app/AutoPlaySpikes.h"
#include "app/AutoPlayMenus.h"
#include "app/AutoPlayProjectiles.h"
#include "app/AutoPlayRope.h"
#include "app/AutoPlaySequence.h"
#include "app/AutoPlayShop.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/SceneSearch.h"
#include "characters/AlienProfile.h"
#include "characters/ReceiverRagdoll.h"
#include "characters/DamageReceiverRagDoll.h"
#include "core/InputHandling.h"
#include "core/InputManager.h"
#include "core/LevelsManager.h"
#include "core/PunchController.h"
#include "core/PuppetCountManager.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/EventSystem.h"

namespace smackaroo {

using namespace Torvik::Smackaroo::Scripts;
using Components::AlienProfile;
using Components::DamageReceiverRagDoll;
using Components::InputHandling;
using Components::ReceiverRagdoll;
using Managers::InputManager;
using Managers::LevelsManager;
using Managers::PuppetCountManager;
using Systems::Controllers::ControllerBase;
using Systems::Controllers::PunchController;

namespace {

// What the aim never goes below (the weapons' banner floor), with a margin so that a part
// moving a little while the finger follows it stays above it.
constexpr float kAimFloor = ControllerBase::DefaultBannerHeight + 12;
constexpr float kEdgeMargin = 8;
constexpr int kWeaponLayer = 11;
// After this many rounds at one character that did not take it down, say so once.
constexpr int kStubbornMisses = 8;

bool IsUnder(const engine::SceneObject* o, const engine::SceneObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// A point on a body part, where a finger would aim: the middle of its collider, kept in the
// part's own space so that it can be followed while the part moves.
struct Spot {
  engine::Ref<engine::Transform> part;
  engine::Vec3 local;
  bool Alive() const { return static_cast<bool>(part); }
  engine::Vec3 World() const { return part ? part->TransformPoint(local) : engine::Vec3{}; }
};

Spot MiddleOf(const engine::Component* part) {
  Spot s{part->transform(), {}};
  if (auto* box = part->GetComponent<engine::BoxCollider>()) s.local = box->center;
  else if (auto* capsule = part->GetComponent<engine::CapsuleCollider>()) s.local = capsule->center;
  else if (auto* sphere = part->GetComponent<engine::SphereCollider>()) s.local = sphere->center;
  return s;
}

// A character still to be taken down: a ragdoll character or a placeholder figure.
struct Target {
  engine::Ref<engine::SceneObject> root;        // what must go down
  engine::Ref<AlienProfile> profile;            // characters
  engine::Ref<DamageReceiverRagDoll> placeholder;  // placeholder figures
  bool Standing() const {
    if (profile) return !profile->IsKilled() && profile->sceneObject()->activeInHierarchy();
    if (placeholder) return !placeholder->_isKilled && placeholder->sceneObject()->activeInHierarchy();
    return false;
  }
  // The spots a finger may press: body parts, or the figure itself.
  std::vector<Spot> Spots() const {
    std::vector<Spot> out;
    if (profile) {
      for (ReceiverRagdoll* part : profile->sceneObject()->GetComponentsInChildren<ReceiverRagdoll>())
        out.push_back(MiddleOf(part));
    } else if (placeholder) {
      engine::SceneObject* o = placeholder->sceneObject();
      out.push_back(MiddleOf(placeholder.get()));
      for (engine::Collider* c : o->GetComponentsInChildren<engine::Collider>())
        if (c->sceneObject() != o) out.push_back(MiddleOf(c));
    }
    return out;
  }
};

enum class Step { Waiting, Pressing, Holding, Releasing, Returning, Pausing };

struct Player {
  AutoPlayer::Settings settings;
  bool enabled = false;
  Step step = Step::Waiting;
  double stepStart = 0;
  int stepFrames = 0;

  engine::Ref<LevelsManager> levels;
  engine::Ref<InputManager> input;
  int64_t levelId = 0;         // the level being played (instance id of its root)
  double levelShownAt = 0;
  int presses = 0;   // presses on this level that started a hold
  int refused = 0;   // presses that started none (something else took the press)
  std::string levelName;

  Target target;
  float holdFor = 0;  // how long this press holds
  Spot aim;                    // followed by the finger while holding
  RopeDrag rope;               // the drag of a seizing weapon, when one holds
  engine::Vec2 pointer;
  std::unordered_map<int64_t, int> misses;  // by target root
  std::unordered_map<int64_t, bool> reported;

  double Now() const { return engine::Time::realtimeSinceStartup; }
  void Go(Step s) {
    step = s;
    stepStart = Now();
    stepFrames = 0;
  }

  bool FindManagers() {
    if (!levels) levels = FindInActiveScene<LevelsManager>();
    if (!input) input = FindInActiveScene<InputManager>();
    return levels && input;
  }

  ControllerBase* Controller() const {
    ControllerBase* c = input ? input->GetActiveController() : nullptr;
    return c && c->isActiveAndEnabled() ? c : nullptr;
  }

  engine::Camera* LevelCamera() const {
    if (!levels || !levels->curLevel) return nullptr;
    engine::Transform* t = levels->curLevel->GetLevelCamera();
    return t ? t->GetComponent<engine::Camera>() : nullptr;
  }

  std::vector<Target> StandingTargets() const {
    std::vector<Target> out;
    engine::SceneObject* level = levels->curLevel->sceneObject();
    for (AlienProfile* p : level->GetComponentsInChildren<AlienProfile>()) {
      Target t;
      t.root = p->sceneObject();
      t.profile = p;
      if (t.Standing()) out.push_back(t);
    }
    for (DamageReceiverRagDoll* figure : level->GetComponentsInChildren<DamageReceiverRagDoll>()) {
      Target t;
      t.root = figure->sceneObject();
      t.placeholder = figure;
      if (t.Standing()) out.push_back(t);
    }
    return out;
  }

  // A screen point on the target that a press can use: inside the level camera's picture,
  // above the aim floor, the first thing there is the target, and the play area takes the press.
  bool Aim(const Target& t, engine::Camera* cam, engine::Vec2& out, Spot& chosen) const {
    std::vector<Spot> spots = t.Spots();
    // start from a random spot so repeated rounds try different parts
    size_t n = spots.size();
    if (n == 0) return false;
    size_t first = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(n)));
    engine::Rect view = cam->pixelRect();
    // What a finger sees: not the weapon, nor what flies, nor the stage's invisible walls.
    uint32_t sight = engine::Physics::DefaultRaycastLayers & ~(1u << kWeaponLayer);
    if (int flying = engine::ProjectSettings::Get().NameToLayer("Projectile"); flying >= 0) sight &= ~(1u << flying);
    if (int walls = engine::ProjectSettings::Get().NameToLayer("Boundry"); walls >= 0) sight &= ~(1u << walls);
    for (size_t k = 0; k < n; ++k) {
      const Spot& spot = spots[(first + k) % n];
      engine::Vec3 s = cam->WorldToScreenPoint(spot.World());
      if (s.z <= cam->nearClipPlane) continue;
      if (s.x < view.x + kEdgeMargin || s.x > view.x + view.width - kEdgeMargin) continue;
      if (s.y < std::max(kAimFloor, view.y + kEdgeMargin) || s.y > view.y + view.height - kEdgeMargin) continue;
      engine::Vec2 p{s.x, s.y};
      engine::RaycastHit hit;
      if (!engine::Physics::Raycast(cam->ScreenPointToRay(p), ControllerBase::RayLength, sight, hit)) continue;
      if (!hit.collider || !IsUnder(hit.collider->sceneObject(), t.root.get())) continue;
      if (engine::SceneObject* ui = engine::EventSystem::Get().Raycast(p))
        if (!ui->GetComponent<InputHandling>()) continue;  // a button or panel is over it
      out = p;
      chosen = spot;
      return true;
    }
    return false;
  }

  bool PickTarget(engine::Camera* cam) {
    std::vector<Target> all = StandingTargets();
    if (all.empty()) return false;
    // fewest misses first; ties in random order
    std::vector<std::pair<int, size_t>> order;
    for (size_t i = 0; i < all.size(); ++i)
      order.push_back({misses[all[i].root->InstanceId()] * 1000 + engine::Random::Range(0, 1000), i});
    std::sort(order.begin(), order.end());
    for (auto& [rank, i] : order) {
      engine::Vec2 p;
      Spot spot;
      if (!Aim(all[i], cam, p, spot)) continue;
      target = all[i];
      pointer = p;
      aim = spot;
      return true;
    }
    return false;
  }

  // Where the other standing characters are (a seizing weapon swings its body into them).
  std::vector<engine::Vec3> OthersThan(const Target& held) const {
    std::vector<engine::Vec3> out;
    for (const Target& t : StandingTargets())
      if (t.root != held.root) out.push_back(t.root->transform()->position() + engine::Vec3{0, 1, 0});
    return out;
  }

  // Whether the weapon is back at rest after a release.
  bool WeaponBack(ControllerBase* c) const {
    if (!c) return true;
    if (bool ready; AutoPlayProjectiles::Ready(c, Now() - stepStart, ready)) return ready;
    if (auto* punch = engine::SceneObject::Cast<PunchController>(c)) {
      if (punch->damageCol && punch->damageCol->enabled()) return false;
      if (punch->playerArm && engine::Tweens::IsTweening(punch->playerArm.get())) return false;
      return true;
    }
    return Now() - stepStart >= settings.recoverSeconds;
  }

  void Frame() {
    if (step == Step::Waiting && AutoPlayMenus::Frame()) return;
    if (!FindManagers()) return;
    ControllerBase* controller = Controller();
    engine::Camera* cam = LevelCamera();
    LevelComponentSeen();
    AutoPlaySpikes::Frame(levels->curLevel ? levels->curLevel->sceneObject() : nullptr, levelName);
    AutoPlaySequence::Frame(levelName, LevelDone(), [this] {
      std::vector<std::string> names;
      for (const Target& t : StandingTargets()) names.push_back(t.root->name());
      return names;
    });
    if (step == Step::Waiting && AutoPlayShop::WantsTheFinger(LevelDone())) return;
    if (step == Step::Waiting && AutoPlayLoot::WantsTheFinger(controller, cam, levels->curLevel ? levels->curLevel->sceneObject() : nullptr, LevelDone(), Now() - levelShownAt >= settings.settleSeconds, kAimFloor)) return;
    if (step == Step::Waiting &&
        AutoPlayHands::Frame({controller, cam, levels->curLevel ? levels->curLevel->sceneObject() : nullptr, LevelDone(),
                              Now() - levelShownAt >= settings.settleSeconds, &presses}))
      return;
    switch (step) {
      case Step::Waiting: {
        if (!controller || !cam || !controller->mainCam) return;
        if (engine::Input::GetMouseButton(0)) return;  // someone else is touching
        if (Now() - levelShownAt < settings.settleSeconds) return;
        if (LevelDone()) return;
        if (!PickTarget(cam)) return;
        engine::Input::InjectPointer(pointer, true);
        Go(Step::Pressing);
        return;
      }
      case Step::Pressing:
        // the press is applied at the start of the next frame; the weapon takes it in its step
        if (controller && controller->IsMouseDown) {
          ++presses;
          holdFor = settings.holdSeconds;
          AutoPlayProjectiles::HoldFor(controller, holdFor);
          rope = RopeDrag::Handles(controller)
                     ? RopeDrag::Plan(cam, pointer, aim.World(), OthersThan(target), kAimFloor)
                     : RopeDrag{};
          Go(Step::Holding);
          return;
        }
        if (++stepFrames >= 3) {
          ++refused;
          engine::Input::InjectPointer(pointer, false);
          Go(Step::Pausing);
        }
        return;
      case Step::Holding: {
        if (rope.active) {
          const float t = static_cast<float>(Now() - stepStart);
          pointer = rope.At(t);
          engine::Input::InjectPointerMove(pointer);
          if (rope.Done(t)) {
            engine::Input::InjectPointer(pointer, false);
            Go(Step::Releasing);
          }
          return;
        }
        // follow the part with the finger while aiming
        if (cam && target.Standing() && aim.Alive()) {
          engine::Vec3 s = cam->WorldToScreenPoint(aim.World());
          if (s.z > 0) {
            pointer = {s.x, std::max(s.y, kAimFloor)};
            engine::Input::InjectPointerMove(pointer);
          }
        }
        if (Now() - stepStart >= holdFor) {
          engine::Input::InjectPointer(pointer, false);
          AutoPlayProjectiles::Shot(controller);
          Go(Step::Releasing);
        }
        return;
      }
      case Step::Releasing:
        if (!controller || !controller->IsMouseDown || ++stepFrames >= 3) Go(Step::Returning);
        return;
      case Step::Returning:
        if (!WeaponBack(controller) && Now() - stepStart < settings.giveUpSeconds) return;
        Judge();
        Go(Step::Pausing);
        return;
      case Step::Pausing:
        if (Now() - stepStart >= settings.pauseSeconds) Go(Step::Waiting);
        return;
    }
  }

  void Judge() {
    if (!target.root) return;  // the level went away meanwhile
    if (!target.Standing()) return;
    int64_t id = target.root->InstanceId();
    if (++misses[id] == kStubbornMisses && !reported[id]) {
      reported[id] = true;
      engine::Log::Warning("AutoPlayer: " + levelName + ": " + target.root->name() + " is still standing after " +
                           std::to_string(kStubbornMisses) + " rounds");
    }
  }

  bool LevelDone() const {
    if (!levels->curLevel) return true;
    auto* counter = levels->curLevel->sceneObject()->GetComponentInChildren<PuppetCountManager>();
    return !counter || counter->_hasCompleted;
  }

  void LevelComponentSeen() {
    int64_t id = levels->curLevel ? levels->curLevel->sceneObject()->InstanceId() : 0;
    if (id == levelId) return;
    if (levelId != 0 && !levelName.empty())
      engine::Log::Info("AutoPlayer: " + levelName + ": " + std::to_string(presses) + " presses" +
                        (refused ? ", " + std::to_string(refused) + " refused" : std::string()));
    levelId = id;
    levelShownAt = Now();
    AutoPlayHands::Reset();
    presses = refused = 0;
    misses.clear();
    reported.clear();
    levelName = levels->curLevel ? levels->curLevel->sceneObject()->name() : "";
    AutoPlayProjectiles::LevelShown(levelName);
    AutoPlaySequence::LevelShown(levelName);
  }
};

Player& P() {
  static Player p;
  return p;
}

}  // namespace

void AutoPlayer::Enable(const Settings& settings) {
  Player& p = P();
  p.settings = settings;
  if (p.enabled) return;
  p.enabled = true;
  AutoPlayAds::Enable();
  AutoPlayShop::Enable();
  // After the frame steps: what is injected now is applied by the next frame's input step.
  engine::World::Get().AddSystem(engine::Phase::Routines, [] {
    Player& q = P();
    if (q.enabled) q.Frame();
  });
  engine::World::Get().AddResetHook([] {
    Player& q = P();
    AutoPlayer::Settings keep = q.settings;
    bool on = q.enabled;
    q = Player{};
    AutoPlayHands::Reset();
    AutoPlaySequence::Reset();
    AutoPlayMenus::Reset();
    q.settings = keep;
    q.enabled = on;
  });
}

bool AutoPlayer::enabled() { return P().enabled; }

void AutoPlayer::Finish() {
  if (!P().enabled) return;
  AutoPlayProjectiles::Finish();
  AutoPlaySequence::Finish();
  AutoPlaySpikes::Finish();
  AutoPlayMenus::Finish();
}

}  // namespace smackaroo
