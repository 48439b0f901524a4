#pragma once
// The damage tests build on the character tests' set-up (real templates, layers, sounds and
// physics) and add a probe for actions and a record of hit points.
#include "tests/characters/RagdollFixture.h"

#include "damage/Capabilities.h"
#include "damage/Damage.h"

namespace ragdoll_test {

using Torvik::Smackaroo::Scripts::Components::Damage;

// Counts DoAction calls.
class ActionProbe : public Behaviour, public Torvik::Smackaroo::Scripts::Interfaces::IAction {
  SMK_CLASS(ActionProbe, Behaviour)
 public:
  int actions = 0;
  void DoAction() override { ++actions; }
};

// Every HitPointReceive: where, and whether it was a hittable node (else the ground).
struct HitPoints {
  std::vector<std::pair<Vec3, bool>> seen;
  void Hear(Vec3 p, bool enemy) { seen.emplace_back(p, enemy); }
};

class DamageTest : public RagdollTest {
 protected:
  void SetUp() override {
    RagdollTest::SetUp();
    points.seen.clear();
    GameEvents::HitPointReceive.Listen(&points, &HitPoints::Hear);
  }
  void TearDown() override {
    GameEvents::HitPointReceive.Remove(&points, &HitPoints::Hear);
    RagdollTest::TearDown();
  }

  // A sphere with a Damage on it; kinematic (moved by the test) or falling.
  static Damage* Dealer(Vec3 pos, bool kinematic, float radius = 0.15f, const char* layer = "Weapon") {
    SceneObject* o = SceneObject::Create("Dealer");
    o->SetLayer(Layer(layer));
    o->transform()->SetPosition(pos);
    o->AddComponent<SphereCollider>()->radius = radius;
    auto* rb = o->AddComponent<RigidBody>();
    rb->SetKinematic(kinematic);
    return o->AddComponent<Damage>();
  }
  // A static or kinematic box node on a layer.
  static SceneObject* Box(const char* name, Vec3 pos, Vec3 size, const char* layer = "Default", bool body = true) {
    SceneObject* o = SceneObject::Create(name);
    o->SetLayer(Layer(layer));
    o->transform()->SetPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
    if (body) o->AddComponent<RigidBody>()->SetKinematic(true);
    return o;
  }

  HitPoints points;
};

}  // namespace ragdoll_test
