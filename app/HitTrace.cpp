/*
 * Follows a punch from release to result and prints each stage as a JSON line. OnInput sees the
 * release and arms the watch; Watch, at the end of each frame, looks for the first body part the
 * glove overlaps and then for that part's first movement. OnDown reports a character going down
 * whenever the game raises that event, whether or not a touch was seen. The stages share the
 * single State g, so a new release replaces the one being followed. Overlap is worked out here
 * from simplified collider shapes instead of being asked of the physics engine.
 */
#include "app/HitTrace.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "characters/AlienProfile.h"
#include "characters/ReceiverRagdoll.h"
#include "core/GameEvents.h"
#include "core/PunchController.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"

namespace smackaroo {

using namespace Torvik::Smackaroo::Scripts;
using Components::AlienProfile;
using Components::ReceiverRagdoll;
using Managers::GameEvents;
using Systems::Controllers::PunchController;

namespace {

// Everything the callbacks share. The platform is a plain pointer that is not owned, so it must
// outlive the frames that run after Enable.
struct State {
  engine::Platform* platform = nullptr;
  float stall = 0;
  long targetsFrame = 45;
  bool armed = false;  // a release happened; watching for the first touch
  engine::Ref<engine::Transform> touched;
  engine::Vec3 lastPos;
  bool moved = false;
  long steps = 0;      // physics steps run so far
  long touchStep = 0;  // steps run when the touch was drawn
};
State g;

void Print(nlohmann::json line) {
  line["frame"] = engine::Time::frameCount;
  std::printf("%s\n", line.dump().c_str());
  std::fflush(stdout);
}

// Largest scale of the three axes, without sign so that a mirrored object still gets a positive
// radius: a scale of (1, -2, 0.5) gives 2.
float MaxScale(const engine::Transform* t) {
  engine::Vec3 s = t->lossyScale();
  return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

// A collider as a segment with a radius in world space (a sphere is a segment of no length).
struct Capsule {
  engine::Vec3 a, b;
  float r = 0;
};

// Returns false for other kinds of collider and leaves out untouched, so callers must skip the
// part in that case.
bool ShapeOf(const engine::Collider* c, Capsule& out) {
  const engine::Transform* t = c->transform();
  const float s = MaxScale(t);
  if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(c)) {
    out.a = out.b = t->TransformPoint(sphere->center);
    out.r = sphere->radius * s;
    return true;
  }
  if (auto* cap = dynamic_cast<const engine::CapsuleCollider*>(c)) {
    engine::Vec3 axis{cap->direction == 0 ? 1.0f : 0, cap->direction == 1 ? 1.0f : 0, cap->direction == 2 ? 1.0f : 0};
    // The height includes both round ends, so the segment is shorter: height 2 and radius 0.5 give
    // 0.5 to each side of the centre. A capsule no taller than its ends shrinks to a sphere
    // instead of turning inside out.
    const float half = std::max(0.0f, cap->height / 2 - cap->radius);
    out.a = t->TransformPoint(cap->center - axis * half);
    out.b = t->TransformPoint(cap->center + axis * half);
    out.r = cap->radius * s;
    return true;
  }
  if (auto* box = dynamic_cast<const engine::BoxCollider*>(c)) {
    out.a = out.b = t->TransformPoint(box->center);
    // A box counts as a ball around its centre that reaches the nearest faces: size (0.4, 0.2,
    // 0.6) at scale 1 gives radius 0.1. Contact near the long ends or corners is not seen.
    out.r = std::min({box->size.x, box->size.y, box->size.z}) / 2 * s;
    return true;
  }
  return false;
}

engine::Vec3 Closest(engine::Vec3 p, engine::Vec3 a, engine::Vec3 b) {
  engine::Vec3 ab = b - a;
  float len2 = engine::Vec3::Dot(ab, ab);
  // Clamping keeps the point between the two ends. A sphere has both ends in one place, and the
  // length test then avoids a division by zero and returns a.
  float t = len2 > 1e-12f ? std::clamp(engine::Vec3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return a + ab * t;
}

// Distance between two segments, by sampling one and projecting on the other (parts are short).
float Gap(const Capsule& x, const Capsule& y) {
  float best = 1e30f;
  for (int i = 0; i <= 16; ++i) {
    engine::Vec3 p = x.a + (x.b - x.a) * (i / 16.0f);
    best = std::min(best, (p - Closest(p, y.a, y.b)).Length());
  }
  return best - x.r - y.r;
}

// Gathered from the active scene on each call rather than kept, since parts come and go with the
// levels.
std::vector<ReceiverRagdoll*> Parts() {
  std::vector<ReceiverRagdoll*> out;
  engine::Scene* scene = engine::World::Get().activeScene();
  if (!scene) return out;
  for (engine::SceneObject* root : scene->GetRootObjects())
    if (root->activeInHierarchy())
      for (ReceiverRagdoll* r : root->GetComponentsInChildren<ReceiverRagdoll>()) out.push_back(r);
  return out;
}

PunchController* Punch() {
  engine::Scene* scene = engine::World::Get().activeScene();
  if (!scene) return nullptr;
  for (engine::SceneObject* root : scene->GetRootObjects())
    if (root->activeInHierarchy())
      if (auto* p = root->GetComponentInChildren<PunchController>()) return p;
  return nullptr;
}

std::string CharacterOf(const ReceiverRagdoll* r) {
  return r->alienProfile ? r->alienProfile->sceneObject()->name() : std::string();
}

void PrintTargets() {
  // The level's camera, as the weapon aims with it.
  PunchController* punch = Punch();
  engine::Camera* cam = punch && punch->mainCam ? punch->mainCam.get() : engine::Camera::main();
  // The frame test in Watch matches once, so without a camera at that moment no targets line is
  // printed in the run.
  if (!cam) return;
  nlohmann::json parts = nlohmann::json::array();
  for (ReceiverRagdoll* r : Parts()) {
    Capsule c;
    auto* col = r->GetComponent<engine::Collider>();
    if (!col || !ShapeOf(col, c)) continue;
    engine::Vec3 screen = cam->WorldToScreenPoint((c.a + c.b) * 0.5f);
    parts.push_back({{"character", CharacterOf(r)}, {"part", r->sceneObject()->name()}, {"x", screen.x}, {"y", screen.y}});
  }
  Print({{"hitTrace", "targets"}, {"parts", parts}});
}

// End of each frame: the poses are the drawn ones.
void Watch() {
  if (engine::Time::frameCount == g.targetsFrame) PrintTargets();
  if (g.armed) {
    PunchController* punch = Punch();
    engine::Collider* glove = punch ? punch->damageCol.get() : nullptr;
    Capsule gc;
    if (glove && ShapeOf(glove, gc)) {
      for (ReceiverRagdoll* r : Parts()) {
        auto* col = r->GetComponent<engine::Collider>();
        Capsule pc;
        // A gap of exactly zero already counts as a touch. The first overlapping part in list
        // order is reported, which need not be the nearest one.
        if (!col || !col->enabled() || !ShapeOf(col, pc) || Gap(gc, pc) > 0) continue;
        // Disarming here gives at most one touch line for each release.
        g.armed = false;
        g.touched = r->transform();
        g.lastPos = r->transform()->position();
        g.moved = false;
        g.touchStep = g.steps;
        Print({{"hitTrace", "touch"}, {"character", CharacterOf(r)}, {"part", r->sceneObject()->name()}});
        break;
      }
    }
  }
  if (engine::Transform* t = g.touched.get(); t && !g.moved) {
    auto* rb = t->sceneObject()->GetComponent<engine::RigidBody>();
    engine::Vec3 p = t->position();
    // Compares with the previous frame, not with the place of the touch, so a drift of 0.004 a
    // frame is not reported however long it lasts. Movement while the body is kinematic comes from
    // animation and does not count. In the frame of the touch the distance is zero, so the
    // earliest report is one frame later.
    if (rb && !rb->isKinematic && (p - g.lastPos).Length() > 0.005f) {
      g.moved = true;
      // Physics steps between touch and movement: a touch at step 120 and movement at step 123
      // print 3.
      Print({{"hitTrace", "moved"}, {"part", t->sceneObject()->name()}, {"steps", g.steps - g.touchStep}});
    }
    g.lastPos = p;
  }
}

void OnInput() {
  if (!engine::Input::GetMouseButtonUp(0)) return;
  g.armed = true;
  // Forgets the part hit by the previous press, so its late movement is not printed as a result of
  // this one.
  g.touched = nullptr;
  Print({{"hitTrace", "release"}});
  if (g.stall > 0 && g.platform) g.platform->StallNextFrame(g.stall);
}

void OnDown(engine::Transform* lookTarget) {
  std::string name;
  // The event may hand over any transform inside a character, so this climbs to the nearest parent
  // with a profile. If there is none, or the target is null, the line carries an empty name.
  for (engine::Transform* t = lookTarget; t; t = t->parent())
    if (t->sceneObject()->GetComponent<AlienProfile>()) {
      name = t->sceneObject()->name();
      break;
    }
  Print({{"hitTrace", "counted"}, {"character", name}});
}

}  // namespace

void HitTrace::Enable(engine::Platform* platform, float stallSeconds, long targetsFrame) {
  g.platform = platform;
  g.stall = stallSeconds;
  g.targetsFrame = targetsFrame;
  engine::World::Get().AddSystem(engine::Phase::Input, OnInput);
  engine::World::Get().AddSystem(engine::Phase::EndOfFrame, Watch);
  // Runs after the physics step of each fixed step (systems of a phase run in order).
  engine::World::Get().AddSystem(engine::Phase::Fixed, [] { ++g.steps; });
  GameEvents::HitReceive.Listen(&OnDown);
}

}  // namespace smackaroo
