#include "app/AutoPlayHands.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "characters/AlienProfile.h"
#include "characters/ReceiverRagdoll.h"
#include "core/ControllerBase.h"
#include "core/GameEvents.h"
#include "core/InputHandling.h"
#include "core/PunchController.h"
#include "damage/Capabilities.h"
#include "damage/DamageReceiverRagDoll.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "weapons/BeamHandController.h"

namespace smackaroo {

using namespace Torvik::Smackaroo::Scripts;
using Components::AlienProfile;
using Components::DamageReceiverRagDoll;
using Components::ReceiverRagdoll;
using Enums::PunchType;
using Managers::GameEvents;
using Systems::Controllers::BeamHandController;
using Systems::Controllers::ControllerBase;
using Systems::Controllers::PunchController;

namespace {

constexpr float kAimFloor = ControllerBase::DefaultBannerHeight + 12;
constexpr float kEdgeMargin = 8;
// What the beam's ray meets (the hands' hitting layers: Default, Ragdoll, ActiveRagdoll, Props);
// a character's own aiming capsule is not among them.
constexpr uint32_t kBeamLayers = (1u << 0) | (1u << 6) | (1u << 7) | (1u << 10);
constexpr int kAimLayer = 8;
constexpr int kWeaponLayer = 11;
constexpr int kTravelFrames = 8;   // pointer travel from one beam stop to the next
constexpr int kDwellFrames = 6;    // frames the beam rests on each stop
constexpr float kPunchHold = 0.12f;
// Punches at one frozen character before the freezer's beam is given it again instead (a
// second freeze shatters it too).
constexpr int kPunchTries = 3;
constexpr float kGiveUp = 3.0f;

bool IsUnder(const engine::SceneObject* o, const engine::SceneObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// Points on a collider a finger may aim at, in world space: its middle, and with `spread` a
// few more across it (a figure half hidden behind something still shows an edge).
std::vector<engine::Vec3> PointsOn(const engine::Collider* c, bool spread) {
  engine::Vec3 centre, extent;
  if (auto* box = dynamic_cast<const engine::BoxCollider*>(c)) {
    centre = box->center;
    extent = box->size * 0.35f;
  } else if (auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(c)) {
    centre = capsule->center;
    extent = {capsule->radius * 0.6f, capsule->radius * 0.6f, capsule->radius * 0.6f};
    const float along = capsule->height * 0.35f;
    if (capsule->direction == 0) extent.x = along;
    else if (capsule->direction == 2) extent.z = along;
    else extent.y = along;
  } else if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(c)) {
    centre = sphere->center;
    extent = {sphere->radius * 0.6f, sphere->radius * 0.6f, 0};
  }
  std::vector<engine::Vec3> out{c->transform()->TransformPoint(centre)};
  if (!spread) return out;
  for (float dy : {-1.0f, 0.0f, 1.0f})
    for (float dx : {-1.0f, 0.0f, 1.0f})
      if (dx != 0 || dy != 0) out.push_back(c->transform()->TransformPoint(centre + engine::Vec3{dx * extent.x, dy * extent.y, 0}));
  return out;
}

// Where a finger can put the beam on `root`: the middle of a collider of it that shows above
// the aim floor with nothing in front (as the beam sees) and no button over it; the one nearest
// the middle of those that do.
//
// Punch(): the same as the punching arm sees it, which aims at a character's own capsule; a
// figure is tried at several points across each collider. A punch that missed tries the next
// spot in turn.
struct SpotRule {
  uint32_t sight = kBeamLayers;
  bool partsOnly = true;  // skip colliders on the aim layer (a character's own capsule)
  int turn = -1;          // >= 0: take the spots in turn instead of the middle one
  static SpotRule Beam() { return {}; }
  static SpotRule Punch(const engine::SceneObject* root, int turn) {
    return {engine::Physics::DefaultRaycastLayers & ~(1u << kWeaponLayer), root->GetComponent<AlienProfile>() != nullptr,
            turn};
  }
};

bool ScreenSpot(engine::Camera* cam, engine::SceneObject* root, engine::Vec2& out, SpotRule rule = SpotRule::Beam()) {
  if (!cam || !root) return false;
  const engine::Rect view = cam->pixelRect();
  std::vector<engine::Vec2> seen;
  for (engine::Collider* c : root->GetComponentsInChildren<engine::Collider>()) {
    if (!c->enabled() || c->isTrigger || (rule.partsOnly && c->sceneObject()->layer() == kAimLayer)) continue;
    for (const engine::Vec3& w : PointsOn(c, !rule.partsOnly)) {
      engine::Vec3 s = cam->WorldToScreenPoint(w);
      if (s.z <= cam->nearClipPlane) continue;
      if (s.x < view.x + kEdgeMargin || s.x > view.x + view.width - kEdgeMargin) continue;
      if (s.y < std::max(kAimFloor, view.y + kEdgeMargin) || s.y > view.y + view.height - kEdgeMargin) continue;
      engine::Vec2 p{s.x, s.y};
      engine::RaycastHit hit;
      if (!engine::Physics::Raycast(cam->ScreenPointToRay(p), ControllerBase::RayLength, rule.sight, hit)) continue;
      if (!hit.collider || !IsUnder(hit.collider->sceneObject(), root)) continue;
      if (engine::SceneObject* ui = engine::EventSystem::Get().Raycast(p))
        if (!ui->GetComponent<Components::InputHandling>()) continue;
      seen.push_back(p);
    }
  }
  if (seen.empty()) return false;
  if (rule.turn >= 0) {
    out = seen[static_cast<size_t>(rule.turn) % seen.size()];
    return true;
  }
  engine::Vec2 mid{0, 0};
  for (auto& p : seen) mid = mid + p;
  mid = mid * (1.0f / static_cast<float>(seen.size()));
  out = *std::min_element(seen.begin(), seen.end(), [&](engine::Vec2 a, engine::Vec2 b) {
    return (a - mid).Length() < (b - mid).Length();
  });
  return true;
}

enum class Step { Idle, Switching, SweepPress, Sweeping, AfterSweep, PunchPress, PunchHold, PunchReturn };

struct Hands {
  Step step = Step::Idle;
  double stepStart = 0;
  int stepFrames = 0;
  bool pointerDown = false;
  // While the punching arm is in for shattering: the hand to choose again afterwards.
  bool punching = false;
  PunchType returnTo = PunchType::Freezer;
  PunchType switchingTo = PunchType::Simple;
  std::vector<engine::Vec2> path;  // beam stops of the sweep, left to right
  size_t stop = 0;
  engine::Vec2 pointer;
  engine::Ref<engine::SceneObject> punchTarget;
  std::unordered_map<int64_t, int> punchesAt;  // by frozen character, this level
  int punchTurn = 0;  // which spot of a punch target the next punch takes

  static double Now() { return engine::Time::realtimeSinceStartup; }
  void Go(Step s) {
    step = s;
    stepStart = Now();
    stepFrames = 0;
  }
  void Down(engine::Vec2 p) {
    pointer = p;
    pointerDown = true;
    engine::Input::InjectPointer(p, true);
  }
  void Up() {
    if (pointerDown) engine::Input::InjectPointer(pointer, false);
    pointerDown = false;
  }
  void Choose(PunchType type) {
    switchingTo = type;
    GameEvents::SelectPunchEvent.Send(static_cast<int>(type), type);
    Go(Step::Switching);
  }

  static std::vector<AlienProfile*> Standing(engine::SceneObject* level) {
    std::vector<AlienProfile*> out;
    for (AlienProfile* p : level->GetComponentsInChildren<AlienProfile>())
      if (!p->IsKilled() && p->sceneObject()->activeInHierarchy()) out.push_back(p);
    return out;
  }
  static std::vector<engine::SceneObject*> StandingFigures(engine::SceneObject* level) {
    std::vector<engine::SceneObject*> out;
    for (DamageReceiverRagDoll* f : level->GetComponentsInChildren<DamageReceiverRagDoll>())
      if (!f->_isKilled && f->sceneObject()->activeInHierarchy()) out.push_back(f->sceneObject());
    return out;
  }

  // What the punching arm is for: frozen characters (with the freezer) and figures.
  std::vector<engine::SceneObject*> PunchTargets(engine::SceneObject* level, PunchType hand) const {
    std::vector<engine::SceneObject*> out = StandingFigures(level);
    if (hand == PunchType::Freezer)
      for (AlienProfile* p : Standing(level))
        if (p->isFrozen() && !Stubborn(p)) out.push_back(p->sceneObject());
    return out;
  }

  // A frozen character the punching arm keeps missing.
  bool Stubborn(const AlienProfile* p) const {
    auto it = punchesAt.find(p->sceneObject()->InstanceId());
    return it != punchesAt.end() && it->second >= kPunchTries;
  }

  // Whether one of the punching arm's targets shows where a finger can reach it.
  bool Punchable(engine::SceneObject* level, engine::Camera* cam, PunchType hand) const {
    engine::Vec2 p;
    for (engine::SceneObject* t : PunchTargets(level, hand))
      if (ScreenSpot(cam, t, p, SpotRule::Punch(t, 0))) return true;
    return false;
  }

  // Beam stops over every standing character the beam has not reached yet (or that stays
  // frozen whatever the punches do) and every prop.
  std::vector<engine::Vec2> SweepPath(engine::SceneObject* level, engine::Camera* cam) const {
    std::vector<engine::Vec2> out;
    engine::Vec2 p;
    for (AlienProfile* a : Standing(level))
      if ((!a->isFrozen() || Stubborn(a)) && ScreenSpot(cam, a->sceneObject(), p)) out.push_back(p);
    if (out.empty()) return out;  // props alone are not worth a sweep
    for (Interfaces::IProp* prop : level->GetComponentsInChildren<Interfaces::IProp>()) {
      auto* c = dynamic_cast<engine::Component*>(prop);
      if (c && ScreenSpot(cam, c->sceneObject(), p)) out.push_back(p);
    }
    std::sort(out.begin(), out.end(), [](engine::Vec2 a, engine::Vec2 b) { return a.x < b.x; });
    return out;
  }

  bool Frame(const HandsFrame& f) {
    ControllerBase* c = f.controller;
    auto* hand = c ? engine::SceneObject::Cast<BeamHandController>(c) : nullptr;
    if (!hand && !punching && step == Step::Idle) return false;
    ++stepFrames;
    switch (step) {
      case Step::Idle: {
        if (!c || !f.camera || !c->mainCam || !f.level || !f.settled || f.levelDone) return true;
        if (engine::Input::GetMouseButton(0)) return true;
        if (hand) {
          const PunchType type = hand->GetControllerType();
          if (Punchable(f.level, f.camera, type)) {
            punching = true;
            returnTo = type;
            Choose(PunchType::Simple);
            return true;
          }
          path = SweepPath(f.level, f.camera);
          if (path.empty()) return true;
          stop = 0;
          Down(path[0]);
          Go(Step::SweepPress);
          return true;
        }
        if (punching) {
          if (!engine::SceneObject::Cast<PunchController>(c)) return false;
          engine::Vec2 p;
          for (engine::SceneObject* t : PunchTargets(f.level, returnTo))
            if (ScreenSpot(f.camera, t, p, SpotRule::Punch(t, punchTurn++))) {
              punchTarget = t;
              if (t->GetComponent<AlienProfile>()) ++punchesAt[t->InstanceId()];
              Down(p);
              Go(Step::PunchPress);
              return true;
            }
          punching = false;
          Choose(returnTo);
        }
        return true;
      }
      case Step::Switching:
        if (c && c->GetControllerType() == switchingTo && c->isActiveAndEnabled() && c->mainCam && stepFrames > 2)
          Go(Step::Idle);
        else if (Now() - stepStart > kGiveUp)
          Go(Step::Idle);
        return true;
      case Step::SweepPress:
        if (c && c->IsMouseDown) {
          if (f.presses) ++*f.presses;
          Go(Step::Sweeping);
        } else if (stepFrames >= 3) {
          Up();
          Go(Step::AfterSweep);
        }
        return true;
      case Step::Sweeping: {
        if (f.levelDone || !c || !c->IsMouseDown || stop >= path.size()) {
          Up();
          Go(Step::AfterSweep);
          return true;
        }
        // travel to the stop, rest on it, go on to the next
        const engine::Vec2 from = stop == 0 ? path[0] : path[stop - 1];
        const engine::Vec2 to = path[stop];
        const int travel = stop == 0 ? 0 : kTravelFrames;
        if (stepFrames <= travel) {
          const float t = static_cast<float>(stepFrames) / static_cast<float>(travel);
          pointer = from + (to - from) * t;
        } else {
          pointer = to;
        }
        engine::Input::InjectPointerMove(pointer);
        if (stepFrames >= travel + kDwellFrames) {
          ++stop;
          stepFrames = 0;
        }
        return true;
      }
      case Step::AfterSweep: {
        // the acid takes a second to dissolve what it reached
        const bool acid = hand && hand->GetControllerType() == PunchType::AcidHand;
        if (Now() - stepStart >= (acid ? AlienProfile::kAcidDelay + 0.2f : 0.2f)) Go(Step::Idle);
        return true;
      }
      case Step::PunchPress:
        if (c && c->IsMouseDown) {
          if (f.presses) ++*f.presses;
          Go(Step::PunchHold);
        } else if (stepFrames >= 3) {
          Up();
          Go(Step::Idle);
        }
        return true;
      case Step::PunchHold: {
        // frozen characters and figures stand still: the finger stays where it pressed
        if (Now() - stepStart >= kPunchHold) {
          Up();
          Go(Step::PunchReturn);
        }
        return true;
      }
      case Step::PunchReturn: {
        auto* punch = c ? engine::SceneObject::Cast<PunchController>(c) : nullptr;
        const bool back = !punch || ((!punch->damageCol || !punch->damageCol->enabled()) &&
                                     (!punch->playerArm || !engine::Tweens::IsTweening(punch->playerArm.get())));
        if ((back && stepFrames > 2) || Now() - stepStart > kGiveUp) Go(Step::Idle);
        return true;
      }
    }
    return true;
  }
};

Hands& H() {
  static Hands h;
  return h;
}

}  // namespace

bool AutoPlayHands::Frame(const HandsFrame& f) { return H().Frame(f); }

void AutoPlayHands::Reset(bool keepWeaponChoice) {
  Hands& h = H();
  if (keepWeaponChoice) h.Up();
  const bool punching = keepWeaponChoice && h.punching;
  const PunchType returnTo = h.returnTo;
  h = Hands{};
  h.punching = punching;
  h.returnTo = returnTo;
}

}  // namespace smackaroo
