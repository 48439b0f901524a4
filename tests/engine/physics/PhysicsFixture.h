/*
 * Builds, runs and observes small physics scenes for the tests that derive from PhysicsTest. The
 * makers put objects into the one shared World and hand back the collider, body or object, so a
 * test can still adjust it before calling Step. Step then runs frames, and a ContactRecorder added
 * to an object stores what its callbacks receive for later assertions. World and project settings
 * are shared state, reset on both sides of each test.
 */
#pragma once
// Small scenes for the physics tests: a world reset around each test, object makers and a
// behaviour that records contact and trigger begins.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace physics_test {

using namespace engine;

// Ref members let a record be kept after its objects are gone; the joint tests rely on a Ref
// testing false once its target is removed.
struct SeenContact {
  Ref<Collider> other;
  Ref<Collider> self;
  Ref<RigidBody> otherBody;
  Ref<SceneObject> otherObject;
  Vec3 point, normal, relativeVelocity;
};

class ContactRecorder : public Behaviour {
  SMK_CLASS(ContactRecorder, Behaviour)
 public:
  std::vector<SeenContact> contacts;
  std::vector<Ref<Collider>> triggers;
  std::function<void(ContactRecorder*, const Collision&)> onContact;
  std::function<void(ContactRecorder*, Collider*)> onTrigger;

  void OnContactBegin(const Collision& c) override {
    // The values follow SeenContact's field order. Storing comes before the hook, so onContact
    // already finds this contact in the list.
    contacts.push_back({c.collider, c.contact.thisCollider, c.rigidBody, c.sceneObject, c.contact.point,
                        c.contact.normal, c.relativeVelocity});
    if (onContact) onContact(this, c);
  }
  void OnTriggerBegin(Collider* other) override {
    triggers.emplace_back(other);
    if (onTrigger) onTrigger(this, other);
  }
  int ContactsWith(const SceneObject* o) const {
    int n = 0;
    for (auto& c : contacts)
      if (c.otherObject.get() == o) ++n;
    return n;
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    ProjectSettings::Get().ResetToDefaults();
  }
  // Resetting here as well keeps leftovers from reaching a test that uses another fixture.
  void TearDown() override {
    World::Get().Reset();
    ProjectSettings::Get().ResetToDefaults();
  }

  // Each frame lasts one fixed step, so at 0.02 s Step(50) covers one second.
  static void Step(int n = 1) {
    for (int i = 0; i < n; ++i) World::Get().Frame(Time::fixedDeltaTime);
  }

  static SceneObject* Make(const std::string& name, Vec3 pos, Transform* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform()->SetPosition(pos);
    return o;
  }
  // A static box (no body), e.g. the ground.
  static BoxCollider* StaticBox(const std::string& name, Vec3 pos, Vec3 size) {
    SceneObject* o = Make(name, pos);
    auto* b = o->AddComponent<BoxCollider>();
    b->size = size;
    return b;
  }
  // One unit thick and centred at y = -0.5, so the surface lies at y = 0.
  static BoxCollider* Ground() { return StaticBox("Ground", {0, -0.5f, 0}, {100, 1, 100}); }

  static RigidBody* DynamicSphere(const std::string& name, Vec3 pos, float radius = 0.5f, float mass = 1) {
    SceneObject* o = Make(name, pos);
    auto* s = o->AddComponent<SphereCollider>();
    s->radius = radius;
    auto* rb = o->AddComponent<RigidBody>();
    rb->mass = mass;
    return rb;
  }
  static RigidBody* DynamicBox(const std::string& name, Vec3 pos, Vec3 size = {1, 1, 1}, float mass = 1) {
    SceneObject* o = Make(name, pos);
    auto* s = o->AddComponent<BoxCollider>();
    s->size = size;
    auto* rb = o->AddComponent<RigidBody>();
    rb->mass = mass;
    return rb;
  }
  static RigidBody* KinematicBox(const std::string& name, Vec3 pos, Vec3 size = {1, 1, 1}) {
    RigidBody* rb = DynamicBox(name, pos, size);
    rb->SetKinematic(true);
    return rb;
  }
};

}  // namespace physics_test
