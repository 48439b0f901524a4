/*
 * Assembles projectiles and targets in code and counts what the projectiles do to them. A test
 * takes a projectile from one of the factories, throws it or hands it a contact built by Touch,
 * and then reads a counter on a probe, the points heard, or the hit record of the base fixture.
 * The fixture listens to HitPointReceive from set-up to teardown. The factories fill in fields
 * after adding the components, so a test can still change them before throwing.
 */
#pragma once
// Shared set-up of the projectile tests: the character tests' world (real character template,
// layers, collision matrix and physics), projectiles assembled in code the way their templates
// are, probes for actions, props and breakables, and contacts written by hand where a test is
// about what a projectile does with a contact rather than about the physics that reports it.
#include "../characters/RagdollFixture.h"

#include "core/GameEvents.h"
#include "damage/Capabilities.h"
#include "engine/routines/Invoke.h"
#include "engine/tweens/TweenAnimation.h"
#include "engine/tweens/Tweens.h"
#include "weapons/projectiles/BezierCurve.h"
#include "weapons/projectiles/CanonProjectile.h"
#include "weapons/projectiles/DamagingMarbleProjectile.h"
#include "weapons/projectiles/DamagingProjectile.h"
#include "weapons/projectiles/KnifeProjectile.h"

namespace projectile_test {

using namespace ragdoll_test;
using namespace Torvik::Smackaroo::Scripts;
using Components::BezierCurve;
using Components::CanonProjectile;
using Components::DamagingMarbleProjectile;
using Components::DamagingProjectile;
using Components::KnifeProjectile;

// Stands in for an object that reacts to being hit. A count, unlike a flag, also shows an action
// that was triggered twice.
class ActionProbe : public Behaviour, public Interfaces::IAction {
  SMK_CLASS(ActionProbe, Behaviour)
 public:
  int actions = 0;
  void DoAction() override { ++actions; }
};

// Counts pushes and ignores their force. Freeze is empty because the interface requires it and no
// count is kept for it.
class PropProbe : public Behaviour, public Interfaces::IProp {
  SMK_CLASS(PropProbe, Behaviour)
 public:
  int pushes = 0;
  void Interact(Vec3) override { ++pushes; }
  void Freeze(Material*) override {}
};

class BreakableProbe : public Behaviour, public Interfaces::IBreakable {
  SMK_CLASS(BreakableProbe, Behaviour)
 public:
  int breaks = 0;
  void Break() override { ++breaks; }
};

// Keeps each reported point with its enemy flag in order of arrival. Reports flagged true, false,
// true give Count(true) = 2 and Count(false) = 1.
struct HitPoints {
  std::vector<std::pair<Vec3, bool>> seen;
  void Hear(Vec3 p, bool enemy) { seen.emplace_back(p, enemy); }
  int Count(bool enemy) const {
    int n = 0;
    // The comparison yields 0 or 1, so adding it counts the matching entries.
    for (auto& s : seen) n += s.second == enemy;
    return n;
  }
};

inline void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class ProjectileTest : public RagdollTest {
 protected:
  void SetUp() override {
    RagdollTest::SetUp();
    points.seen.clear();
    Managers::GameEvents::HitPointReceive.Listen(&points, &HitPoints::Hear);
  }
  void TearDown() override {
    // The event was given the address of a member, so the listener has to go before the fixture is
    // destroyed. It takes the same object and method as Listen did.
    Managers::GameEvents::HitPointReceive.Remove(&points, &HitPoints::Hear);
    RagdollTest::TearDown();
  }

  // Common base of the projectiles. The Projectile layer decides which objects they collide with,
  // and the body waits kinematic and without gravity where it is placed.
  static SceneObject* Body(const char* name, Vec3 pos, bool kinematic = true) {
    SceneObject* o = SceneObject::Create(name);
    o->SetLayer(Layer("Projectile"));
    o->transform()->SetPosition(pos);
    auto* rb = o->AddComponent<RigidBody>();
    rb->isKinematic = kinematic;
    rb->useGravity = false;
    return o;
  }

  static CanonProjectile* Ball(Vec3 pos = {0, 1, -3}, bool single = false) {
    SceneObject* o = Body("Ball", pos);
    o->AddComponent<SphereCollider>()->radius = 0.12f;
    auto* p = o->AddComponent<CanonProjectile>();
    p->rb = o->GetComponent<RigidBody>();
    p->checkForSingle = single;
    p->forceAmount = 12;
    p->destructionTime = 3;
    return p;
  }

  static DamagingProjectile* Arrow(Vec3 pos = {0, 1, -3}, bool stick = true, bool sling = false) {
    SceneObject* o = Body("Arrow", pos);
    auto* col = o->AddComponent<CapsuleCollider>();
    col->radius = 0.05f;
    col->height = 0.6f;
    col->direction = 2;
    col->center = {0, 0, -0.05f};
    auto* arc = o->AddComponent<BezierCurve>();
    arc->maxDistanceForNormalization = 10;
    arc->lerpSpeed = 1.5f;
    auto* p = o->AddComponent<DamagingProjectile>();
    p->rb = o->GetComponent<RigidBody>();
    p->myCollider = col;
    p->bezierCurve = arc;
    p->stickToSurface = stick;
    p->useForSling = sling;
    p->forceAmount = 4;
    p->destructionTime = 3;
    return p;
  }

  // Unlike Arrow, this leaves the curve's settings, the force and the destruction time at the
  // values the classes start with.
  static DamagingMarbleProjectile* ArcMarble(Vec3 pos = {0, 1, -3}) {
    SceneObject* o = Body("ArcMarble", pos);
    auto* col = o->AddComponent<SphereCollider>();
    col->radius = 0.06f;
    auto* arc = o->AddComponent<BezierCurve>();
    auto* p = o->AddComponent<DamagingMarbleProjectile>();
    p->rb = o->GetComponent<RigidBody>();
    p->myCollider = col;
    p->bezierCurve = arc;
    return p;
  }

  // speed becomes forceAmount and lifetime becomes destructionTime.
  static KnifeProjectile* Knife(Vec3 pos = {0, 1, -3}, float speed = 20, float lifetime = 5) {
    SceneObject* o = Body("Knife", pos);
    auto* col = o->AddComponent<BoxCollider>();
    col->size = {0.04f, 0.06f, 0.3f};
    // The spin runs on a child, so the visible turning leaves the root and its box collider in
    // their own orientation.
    SceneObject* spin = SceneObject::Create("Spin", o->transform());
    auto* anim = spin->AddComponent<engine::TweenAnimation>();
    anim->kind = engine::TweenAnimationKind::LocalRotate;
    anim->endValue = {360, 0, 0};
    anim->relative = true;
    // A plain rotation to 360 degrees takes the shortest way and would not turn at all. This mode
    // makes the full turn, and with endless loops of 0.2 s that is five turns a second once it is
    // played.
    anim->rotateMode = engine::RotateMode::FastBeyond360;
    anim->loops = -1;
    anim->duration = 0.2f;
    anim->autoplay = false;
    auto* p = o->AddComponent<KnifeProjectile>();
    p->rb = o->GetComponent<RigidBody>();
    p->myCollider = col;
    p->knifeRotationalPivot = anim;
    p->forceAmount = speed;
    p->destructionTime = lifetime;
    return p;
  }

  // A contact with `other` as the engine reports it to the projectile.
  static Collision Touch(SceneObject* other, Vec3 point, Vec3 normal = {0, 0, -1}) {
    Collision c;
    c.sceneObject = other;
    c.transform = other->transform();
    // Both are looked up on the object itself. A target made by Node has a collider but is given
    // no rigid body.
    c.collider = other->GetComponent<Collider>();
    c.rigidBody = other->GetComponent<RigidBody>();
    c.contact.point = point;
    // The default normal points along -z, back towards projectiles placed at the factories'
    // default position of z = -3, as on a face they hit head on.
    c.contact.normal = normal;
    c.contact.otherCollider = c.collider;
    return c;
  }
  // Lets a test pass a probe or a body part directly, and uses the object it sits on.
  static Collision Touch(Component* other, Vec3 point, Vec3 normal = {0, 0, -1}) {
    return Touch(other->sceneObject(), point, normal);
  }

  // A plain obstacle on a chosen layer. Tests add a probe to it where the reaction matters.
  static SceneObject* Node(const char* name, Vec3 pos, const char* layer = "Default") {
    SceneObject* o = SceneObject::Create(name);
    o->SetLayer(Layer(layer));
    o->transform()->SetPosition(pos);
    o->AddComponent<BoxCollider>();
    return o;
  }

  static void LevelEvent() {
    Managers::GameEvents::GameActionEvent.Send(Enums::GameState::LevelComplete);
  }
  // Asks the hit record and not the character, so it becomes true once a hit has been reported for
  // its lookTarget.
  bool Down(AlienProfile* a) const { return record.Count(a->lookTarget.get()) > 0; }

  HitPoints points;
};

}  // namespace projectile_test
