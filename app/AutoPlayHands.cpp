#include "app/AutoPlayHands.h"

#include <algorithm>
#include <vector>

#include "characters/AlienProfile.h"
#include "characters/ReceiverRagdoll.h"
#include "core/ControllerBase.h"
#include "core/InputHandling.h"
#include "damage/Capabilities.h"
#include "characters/DamageReceiverRagDoll.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "weapons/BeamHandController.h"

namespace smackaroo {

using namespace Torvik::Smackaroo::Scripts;
using Components::AlienProfile;
using Components::DamageReceiverRagDoll;
using Components::ReceiverRagdoll;
using Enums::PunchType;
using Systems::Controllers::BeamHandController;
using Systems::Controllers::ControllerBase;

namespace {

constexpr float kAimFloor = ControllerBase::DefaultBannerHeight + 12;
constexpr float kEdgeMargin = 8;
// What the beam's ray meets (the hands' hitting layers: Default, Ragdoll, ActiveRagdoll, Props);
// a character's own aiming capsule is not among them.
constexpr uint32_t kBeamLayers = (1u << 0) | (1u << 6) | (1u << 7) | (1u << 10);
constexpr int kAimLayer = 8;
constexpr int kTravelFrames = 8;   // pointer travel from one beam stop to the next
constexpr int kDwellFrames = 6;    // frames the beam rests on each stop

bool IsUnder(const engine::SceneObject* o, const engine::SceneObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// Whether a collider is one of `root`'s own: a body part of the character (not, say, the
// shattered pieces of another that were parented under it), or any collider of a figure.
bool Owns(const engine::SceneObject* root, const engine::Collider* c) {
  if (!c || !IsUnder(c->sceneObject(), root)) return false;
  const auto* profile = root->GetComponent<AlienProfile>();
  if (!profile) return true;
  const auto* part = c->sceneObject()->GetComponent<ReceiverRagdoll>();
  return part && part->alienProfile.get() == profile;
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
// the middle of those that do. A placeholder figure is tried at several points across its
// collider (a figure half hidden behind something still shows an edge).
bool ScreenSpot(engine::Camera* cam, engine::SceneObject* root, engine::Vec2& out) {
  if (!cam || !root) return false;
  const engine::Rect view = cam->pixelRect();
  const bool figure = root->GetComponent<AlienProfile>() == nullptr;
  std::vector<engine::Vec2> seen;
  for (engine::Collider* c : root->GetComponentsInChildren<engine::Collider>()) {
    if (!c->enabled() || c->isTrigger || c->sceneObject()->layer() == kAimLayer || !Owns(root, c)) continue;
    for (const engine::Vec3& w : PointsOn(c, figure)) {
      engine::Vec3 s = cam->WorldToScreenPoint(w);
      if (s.z <= cam->nearClipPlane) continue;
      if (s.x < view.x + kEdgeMargin || s.x > view.x + view.width - kEdgeMargin) continue;
      if (s.y < std::max(kAimFloor, view.y + kEdgeMargin) || s.y > view.y + view.height - kEdgeMargin) continue;
      engine::Vec2 p{s.x, s.y};
      engine::RaycastHit hit;
      if (!engine::Physics::Raycast(cam->ScreenPointToRay(p), ControllerBase::RayLength, kBeamLayers, hit)) continue;
      if (!Owns(root, hit.collider.get())) continue;
      if (engine::SceneObject* ui = engine::EventSystem::Get().Raycast(p))
        if (!ui->GetComponent<Components::InputHandling>()) continue;
      seen.push_back(p);
    }
  }
  if (seen.empty()) return false;
  engine::Vec2 mid{0, 0};
  for (auto& p : seen) mid = mid + p;
  mid = mid * (1.0f / static_cast<float>(seen.size()));
  out = *std::min_element(seen.begin(), seen.end(), [&](engine::Vec2 a, engine::Vec2 b) {
    return (a - mid).Length() < (b - mid).Length();
  });
  return true;
}

enum class Step { Idle, SweepPress, Sweeping, AfterSweep };

struct Hands {
  Step step = Step::Idle;
  double stepStart = 0;
  int stepFrames = 0;
  bool pointerDown = false;
  std::vector<engine::Vec2> path;  // beam stops of the sweep, left to right
  size_t stop = 0;
  engine::Vec2 pointer;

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

  // What is still to be taken down: standing characters (frozen ones too: the beam's second
  // freeze shatters them) and placeholder figures.
  static std::vector<engine::SceneObject*> Standing(engine::SceneObject* level) {
    std::vector<engine::SceneObject*> out;
    for (AlienProfile* p : level->GetComponentsInChildren<AlienProfile>())
      if (!p->IsKilled() && p->sceneObject()->activeInHierarchy()) out.push_back(p->sceneObject());
    for (DamageReceiverRagDoll* f : level->GetComponentsInChildren<DamageReceiverRagDoll>())
      if (!f->_isKilled && f->sceneObject()->activeInHierarchy()) out.push_back(f->sceneObject());
    return out;
  }

  // Beam stops over everything standing and every prop. Between two stops the beam crosses
  // what lies between them, so the freezer forgets the last frozen character and freezes (or
  // shatters) the next one it rests on.
  std::vector<engine::Vec2> SweepPath(engine::SceneObject* level, engine::Camera* cam) const {
    std::vector<engine::Vec2> out;
    engine::Vec2 p;
    for (engine::SceneObject* t : Standing(level))
      if (ScreenSpot(cam, t, p)) out.push_back(p);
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
    if (!hand && step == Step::Idle) return false;
    ++stepFrames;
    switch (step) {
      case Step::Idle: {
        if (!c || !f.camera || !c->mainCam || !f.level || !f.settled || f.levelDone) return true;
        if (engine::Input::GetMouseButton(0)) return true;
        path = SweepPath(f.level, f.camera);
        if (path.empty()) return true;
        stop = 0;
        Down(path[0]);
        Go(Step::SweepPress);
        return true;
      }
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

void AutoPlayHands::Reset() {
  Hands& h = H();
  h.Up();
  h = Hands{};
}

}  // namespace smackaroo
