// The damage dealer on the real physics: what a touch hits, single mode, the ground, actions
// on the aim layer and props pushed with their own force.
#include "DamageFixture.h"

#include "damage/HitProp.h"

namespace ragdoll_test {
namespace {

using Torvik::Smackaroo::Scripts::Systems::Props::HitProp;

TEST_F(DamageTest, SingleModeHitsOnlyTheFirstOfTwoCharactersTouchedWithinTheWindow) {
  for (bool single : {true, false}) {
    SCOPED_TRACE(single ? "single mode" : "normal mode");
    TearDown();
    SetUp();
    Ground();
    AlienProfile* first = SpawnAlien({0, 0, 0});
    AlienProfile* second = SpawnAlien({0.9f, 0, 0});
    AlienProfile* third = SpawnAlien({3.4f, 0, 0});
    for (AlienProfile* a : {first, second, third})
      for (ReceiverRagdoll* p : Parts(a)) p->dontDamageOther = true;  // only the dealer hits
    Damage* dealer = Dealer({-1, 1.25f, 0}, true);
    dealer->checkForSingle = single;
    dealer->forceDirection = true;
    dealer->directionToUse = {0, 0, 1};
    Step(2);
    // Sweeps through them at 12 units per second: the second is reached well within 0.2 s of
    // the first, the third well after.
    for (int i = 0; i < 24; ++i) {
      dealer->transform()->Translate({0.24f, 0, 0});
      Step();
    }
    EXPECT_EQ(record.Count(first->lookTarget.get()), 1);
    EXPECT_EQ(record.Count(second->lookTarget.get()), single ? 0 : 1);
    EXPECT_EQ(record.Count(third->lookTarget.get()), 1);
    EXPECT_EQ(Playing("HitPerson"), !single) << "single mode plays no sound";
    ASSERT_FALSE(points.seen.empty());
    for (auto& p : points.seen) EXPECT_TRUE(p.second);
    if (single) {
      EXPECT_EQ(points.seen.size(), 2u) << "one hit point per hit";
    }
  }
}

TEST_F(DamageTest, TouchingTheGroundShowsAGroundHitAndHitsNothing) {
  Ground();
  Damage* dealer = Dealer({0, 1, 0}, false);
  Seconds(1);
  ASSERT_EQ(points.seen.size(), 1u);
  EXPECT_FALSE(points.seen[0].second);
  EXPECT_NEAR(points.seen[0].first.y, 0, 0.05f);
  EXPECT_TRUE(record.hits.empty());
  EXPECT_FALSE(Playing("HitPerson"));
  (void)dealer;
}

TEST_F(DamageTest, ContactsAndTriggersDoActionsExceptOnTheAimLayer) {
  struct Case {
    const char* layer;
    bool trigger;
    int actions;
  } cases[] = {{"Default", false, 1}, {"AimLayer", false, 0}, {"Default", true, 1}, {"AimLayer", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layer) + (c.trigger ? " trigger" : " contact"));
    TearDown();
    SetUp();
    SceneObject* node = Box("Lever", {0, 0, 0}, {1, 0.2f, 1}, c.layer);
    node->GetComponent<BoxCollider>()->isTrigger = c.trigger;
    auto* probe = node->AddComponent<ActionProbe>();
    // A dealer on the default layer: the aim layer's physics lets it touch that.
    Dealer({0, 1, 0}, false, 0.15f, "Default");
    Seconds(1);
    EXPECT_EQ(probe->actions, c.actions);
  }
}

TEST_F(DamageTest, APropIsPushedAlongTheDealersForwardWithItsOwnForce) {
  for (bool trigger : {false, true}) {
    SCOPED_TRACE(trigger ? "trigger" : "contact");
    TearDown();
    SetUp();
    SceneObject* bottle = Box("Bottle", {0, 1, 0}, {0.2f, 0.4f, 0.2f});
    bottle->GetComponent<RigidBody>()->mass = 0.5f;
    auto* prop = bottle->AddComponent<HitProp>();
    prop->force = 2;
    Damage* dealer = Dealer({-1, 1, 0}, true);
    dealer->forceMultiplier = 50;  // strength of hits; a prop's push does not use it
    dealer->GetComponent<Collider>()->isTrigger = trigger;
    RigidBody* body = bottle->GetComponent<RigidBody>();
    Step();
    // Moves along +x into the bottle; its forward axis is +z. In small steps, so that the
    // velocity read is the prop's own push, before the dealer moving on shoves the bottle too.
    for (int i = 0; i < 100 && body->isKinematic; ++i) {
      dealer->transform()->Translate({0.02f, 0, 0});
      Step();
    }
    ASSERT_FALSE(body->isKinematic) << "the prop was reached";
    Vec3 v = body->velocity();
    EXPECT_NEAR(v.z, 2 / 0.5f, 0.05f);
    EXPECT_NEAR(v.x, 0, 0.05f);
  }
}

}  // namespace
}  // namespace ragdoll_test
