// The character template on the real physics: every way down announces the character once,
// the pushes are the ones the data asks for, and the frozen, acid and held states lead where
// they should.
#include "RagdollFixture.h"

#include <cmath>
#include <functional>

#include "characters/BoneChainAnimator.h"
#include "characters/BrokenAlien.h"
#include "characters/CharacterPool.h"
#include "characters/CharacterSpawn.h"
#include "characters/Dissolver.h"
#include "characters/RagdollData.h"
#include "damage/NodeCapabilities.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/RendererComponent.h"

namespace ragdoll_test {
namespace {

using Torvik::Smackaroo::Scripts::Components::BoneChainAnimator;
using Torvik::Smackaroo::Scripts::Components::BrokenAlien;
using Torvik::Smackaroo::Scripts::Components::Dissolver;
using Torvik::Smackaroo::Scripts::Enums::RopeType;
using Torvik::Smackaroo::Scripts::ScriptableData::RagdollData;

// Spawns the real character, acts on single body parts and checks the effect on the whole of it:
// bodies, layers, materials, colliders, sounds and the number of HitReceive events recorded by the
// fixture. A standing character is kinematic and animated. A hit or a grab hands it to the
// physics, while ice and acid keep it standing until a later event or a delay ends it. Each way
// down must add exactly one record, however many parts or later hits are involved. Tests that loop
// over cases rebuild the fixture for each case, since a downed character is not stood up again.
struct FreezeCounter {
  int n = 0;
  void Hear() { ++n; }
};

// The shattered character is not looked for under the original but among the roots of the active
// scene, inactive nodes included. Gives the first one found, or null when nothing has broken.
BrokenAlien* FindBrokenCopy() {
  for (SceneObject* root : World::Get().activeScene()->GetRootObjects())
    if (auto* b = root->GetComponentInChildren<BrokenAlien>(true)) return b;
  return nullptr;
}

// Standing means that every part is kinematic on the Ragdoll layer, with the aiming capsule and
// the animation on. Going down reverses all four, the layer becoming ActiveRagdoll.
void ExpectStanding(AlienProfile* alien) {
  for (ReceiverRagdoll* p : alien->sceneObject()->GetComponentsInChildren<ReceiverRagdoll>(true)) {
    EXPECT_TRUE(p->rb()->isKinematic) << p->name();
    EXPECT_EQ(p->sceneObject()->layer(), ProjectSettings::Get().NameToLayer("Ragdoll")) << p->name();
  }
  EXPECT_TRUE(alien->myCollider->enabled());
  EXPECT_TRUE(alien->animator->enabled());
}

TEST_F(RagdollTest, AHitFreesTheWholeBodyPushesOnlyThatPartAndCountsOnce) {
  Ground();
  AlienProfile* alien = SpawnAlien();
  Step(3);
  ExpectStanding(alien);
  float hipsStart = alien->hipBone->position().y;

  ReceiverRagdoll* arm = Part(alien, "LowerArm_L");
  RigidBody* armBody = arm->rb();
  arm->Hit({0, 0, 1});
  ASSERT_EQ(record.hits.size(), 1u);
  EXPECT_EQ(record.hits[0].get(), alien->lookTarget.get());
  // Read before any step runs, so gravity and the joints have not changed the velocity yet. A part
  // of mass 2 would show 50 here.
  EXPECT_NEAR(armBody->velocity().z, 100 / armBody->mass, 1e-3f) << "push = direction x pushForce, as an impulse";
  for (ReceiverRagdoll* p : Parts(alien)) {
    EXPECT_FALSE(p->rb()->isKinematic) << p->name();
    EXPECT_EQ(p->sceneObject()->layer(), Layer("ActiveRagdoll")) << p->name();
    if (p != arm) {
      // Also before the first step: once physics runs, the joints pass the arm's motion on to the
      // other parts.
      EXPECT_LT(p->rb()->velocity().Length(), 1e-4f) << p->name() << " is not pushed";
    }
  }
  EXPECT_FALSE(alien->myCollider->enabled());
  EXPECT_FALSE(alien->animator->enabled());
  EXPECT_TRUE(alien->IsKilled());

  Part(alien, "Head")->Hit({0, 0, 1});
  EXPECT_EQ(record.hits.size(), 1u) << "a downed character is pushed again but not counted again";

  // It falls as one body: the joints hold, nothing sinks into the ground.
  Seconds(3);
  EXPECT_LT(alien->hipBone->position().y, hipsStart - 0.5f);
  for (ReceiverRagdoll* p : Parts(alien)) EXPECT_GT(p->rb()->position().y, -0.05f) << p->name();
  for (CharacterJoint* j : alien->sceneObject()->GetComponentsInChildren<CharacterJoint>(true)) {
    // Both ends of a joint are turned into world points. They coincide while the joint holds, so
    // their distance measures how far the two parts have drifted apart.
    Vec3 here = j->transform()->TransformPoint(j->anchor);
    Vec3 there = j->connectedBody->transform()->TransformPoint(j->connectedAnchor);
    EXPECT_LT(Vec3::Distance(here, there), 0.05f) << j->name() << " came apart";
  }
}

TEST_F(RagdollTest, FromPointTwoSecondsAfterGoingDownHitsAddTheAfterDeathImpulse) {
  Ground();
  auto* data = Resources::Load<RagdollData>("Data/RagdollData");
  ASSERT_NE(data, nullptr);
  // Set before the character is spawned, and chosen so that the two forces can be told apart: 30
  // alone, or 30 + 70 = 100 together.
  data->pushForce = 30;
  data->afterDeathPunchForce = 70;
  AlienProfile* alien = SpawnAlien();
  Step(2);
  ReceiverRagdoll* head = Part(alien, "Head");
  // This hit takes the character down and starts the clock the cases are measured from.
  head->Hit({0, 0, 1});
  struct Case {
    float at;  // seconds after going down
    // The expected change steps from 30 to 100 between 0.16 and 0.24 s, on either side of the 0.2
    // s limit.
    float impulse;
  } cases[] = {{0.1f, 30}, {0.16f, 30}, {0.24f, 100}, {1.0f, 100}};
  float now = 0;
  for (const Case& c : cases) {
    Seconds(c.at - now);
    now = c.at;
    RigidBody* body = head->rb();
    // The head is already falling and still carries earlier pushes, so only the change in velocity
    // across the call tells what this hit added.
    Vec3 before = body->velocity();
    head->Hit({1, 0, 0});
    EXPECT_NEAR((body->velocity() - before).x, c.impulse / body->mass, 1e-3f) << "at " << c.at << " s";
  }
  EXPECT_EQ(record.hits.size(), 1u);
}

TEST_F(RagdollTest, AnIceFrozenCharacterBreaksWhenHitGrabbedOrFrozenAgain) {
  struct Case {
    const char* what;
    std::function<void(ReceiverRagdoll*)> act;
  } cases[] = {
      {"hit", [](ReceiverRagdoll* p) { p->Hit({0, 0, 1}); }},
      {"grab", [](ReceiverRagdoll* p) { EXPECT_EQ(p->Attach(), nullptr) << "a grab of ice holds nothing"; }},
      {"freeze", [](ReceiverRagdoll* p) { EXPECT_EQ(p->Freeze(), nullptr) << "nothing new was frozen"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The test framework has already set up once, and tears down once more after the last case. In
    // between, each case gets a new world and an empty hit record.
    TearDown();
    SetUp();
    FreezeCounter freezes;
    // The event is given the address of a local counter, so it has to be removed again before the
    // case ends.
    GameEvents::FreezeObject.Listen(&freezes, &FreezeCounter::Hear);
    Ground();
    AlienProfile* alien = SpawnAlien();
    Step(2);
    auto* chain = alien->sceneObject()->GetComponentInChildren<BoneChainAnimator>();
    ASSERT_NE(chain, nullptr);
    Vec3 spineBefore = Part(alien, "Spine")->transform()->position();

    // A successful freeze returns the root of the character, not the part that was touched. Null
    // means that nothing new was frozen.
    EXPECT_EQ(Part(alien, "Head")->Freeze(), alien->sceneObject());
    EXPECT_EQ(freezes.n, 1);
    EXPECT_TRUE(record.hits.empty()) << "a frozen character is not counted yet";
    EXPECT_FALSE(alien->animator->enabled());
    EXPECT_FALSE(chain->enabled()) << "hair chains stop with the freeze";
    for (SkinnedMeshRenderer* m : alien->GetBodyMesh()) EXPECT_EQ(m->sharedMaterial(), alien->frozenMat.get());
    for (ReceiverRagdoll* p : Parts(alien)) {
      EXPECT_TRUE(p->IsFreezing()) << p->name();
      EXPECT_TRUE(p->rb()->isKinematic) << p->name() << " keeps its pose";
      EXPECT_EQ(p->sceneObject()->layer(), Layer("ActiveRagdoll"));
    }
    // Time passes without a fall because the frozen parts stay kinematic, although they are
    // already on the layer of loose ones.
    Seconds(1);
    EXPECT_NEAR(Vec3::Distance(Part(alien, "Spine")->transform()->position(), spineBefore), 0, 1e-4f);

    // Acts on a leg although the head was frozen: the ice covers the whole body, so touching any
    // other part must break it too.
    c.act(Part(alien, "UpperLeg_R"));
    ASSERT_EQ(record.hits.size(), 1u);
    EXPECT_EQ(record.hits[0].get(), alien->lookTarget.get());
    EXPECT_TRUE(Playing("FreezeExplode"));
    EXPECT_FALSE(alien->animator->sceneObject()->activeSelf()) << "the model is hidden";
    BrokenAlien* broken = FindBrokenCopy();
    ASSERT_NE(broken, nullptr);
    // Taken before the next step, so that the distance covered by the first piece can be measured.
    Vec3 start = broken->rb[0]->position();
    Seconds(0.3f);
    for (auto& piece : broken->rb) EXPECT_FALSE(piece->isKinematic);
    EXPECT_GT(Vec3::Distance(broken->rb[0]->position(), start), 0.1f) << "the pieces scatter";

    // The hidden original can still be struck through its parts, but it has been counted and must
    // not be counted again.
    Part(alien, "Head")->Hit({0, 0, 1});
    EXPECT_EQ(record.hits.size(), 1u);
    GameEvents::FreezeObject.Remove(&freezes, &FreezeCounter::Hear);
  }
}

TEST_F(RagdollTest, AcidDissolvesAfterASecondUnlessAHitComesFirst) {
  // Both runs follow the same clock: 0.5 s, the possible hit, then 0.6 s more, which ends at 1.1
  // s, just past the delay.
  for (bool hitDuringTheSecond : {false, true}) {
    SCOPED_TRACE(hitDuringTheSecond ? "hit within the second" : "left alone");
    TearDown();
    SetUp();
    Ground();
    AlienProfile* alien = SpawnAlien();
    Step(2);
    ReceiverRagdoll* spine = Part(alien, "Spine");
    spine->ApplyAcid();
    EXPECT_TRUE(record.hits.empty());
    for (SkinnedMeshRenderer* m : alien->GetBodyMesh()) EXPECT_EQ(m->sharedMaterial(), alien->venomMat.get());
    // Acid on the spine marks every part, which is why the freeze tried on the head below is
    // refused.
    for (ReceiverRagdoll* p : Parts(alien)) EXPECT_TRUE(p->IsDissolved()) << p->name();
    // Freezing what has acid on it changes nothing.
    EXPECT_EQ(Part(alien, "Head")->Freeze(), nullptr);
    EXPECT_FALSE(Part(alien, "Head")->IsFreezing());
    EXPECT_EQ(alien->GetBodyMesh()[0]->sharedMaterial(), alien->venomMat.get());

    Seconds(0.5f);
    EXPECT_TRUE(record.hits.empty());
    if (hitDuringTheSecond) {
      spine->Hit({0, 0, 1});
      EXPECT_EQ(record.hits.size(), 1u) << "counted at the hit";
      EXPECT_FALSE(spine->rb()->isKinematic);
    }
    Seconds(0.6f);
    // With a hit, the one record dates from the hit, and the end of the delay adds none. Without
    // it, the record comes from the dissolve itself.
    ASSERT_EQ(record.hits.size(), 1u);
    EXPECT_EQ(record.hits[0].get(), alien->lookTarget.get());
    Dissolver* d = alien->dissolve[0].get();
    RendererComponent* r = d->GetComponent<RendererComponent>();
    if (hitDuringTheSecond) {
      EXPECT_FALSE(Playing("Dissolve"));
      EXPECT_NE(r->sharedMaterial()->shader, "Dissolve") << "the pending dissolve did nothing";
      continue;
    }
    EXPECT_TRUE(Playing("Dissolve"));
    EXPECT_EQ(r->sharedMaterial()->shader, "Dissolve");
    EXPECT_EQ(r->shadowCastingMode, ShadowCastingMode::Off);
    for (ReceiverRagdoll* p : Parts(alien))
      for (Collider* c : p->sceneObject()->GetComponents<Collider>()) EXPECT_FALSE(c->enabled()) << p->name();
    // The amount grows while the body fades, so two readings half a second apart must rise.
    float early = r->sharedMaterial()->GetFloat(Dissolver::DissolveAmount);
    Seconds(0.5f);
    float later = r->sharedMaterial()->GetFloat(Dissolver::DissolveAmount);
    EXPECT_GT(later, early);
    EXPECT_GT(later, 0.2f);
    EXPECT_NE(r->sharedMaterial(), alien->dissolve[1]->GetComponent<RendererComponent>()->sharedMaterial())
        << "each part fades its own copy of the material";
  }
}

// The whole-body capsule on AimLayer stands in for a standing character when a weapon aims;
// once the character is down, however it went down, aiming rays pass where it stood.
TEST_F(RagdollTest, AimingRaysPassWhereACharacterStoodOnceItIsDown) {
  struct Case {
    const char* how;
    std::function<void(AlienProfile*)> down;
  } cases[] = {
      {"knocked down", [](AlienProfile* a) { Part(a, "Spine")->Hit({0, 0, 1}); }},
      {"shattered", [](AlienProfile* a) {
         EXPECT_EQ(Part(a, "Head")->Freeze(), a->sceneObject());
         Part(a, "Head")->Hit({0, 0, 1});
       }},
      {"dissolved", [](AlienProfile* a) {
         Part(a, "Spine")->ApplyAcid();
         // Acid takes effect only after its delay, so this way down has to wait it out. The other
         // two are finished when the call returns.
         Seconds(AlienProfile::kAcidDelay + 0.1f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TearDown();
    SetUp();
    Ground();
    AlienProfile* alien = SpawnAlien();
    Step(2);
    ASSERT_NE(alien->myCollider.get(), nullptr);
    ASSERT_EQ(alien->myCollider->sceneObject()->layer(), Layer("AimLayer"));
    // Kept from the standing pose, because the spine moves once the character falls while the
    // second ray must follow the same line.
    const Vec3 chest = Part(alien, "Spine")->transform()->position();
    // Starts 5 units in front of the chest and is cast over 10, so it ends 5 units behind it.
    const Ray aim(chest + Vec3{0, 0, -5}, {0, 0, 1});
    // One bit for the one layer, so the parts of the body and the ground cannot answer the ray in
    // place of the capsule.
    const uint32_t aimMask = 1u << Layer("AimLayer");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(aim, 10, aimMask, hit));
    EXPECT_EQ(hit.collider, alien->myCollider.get()) << "standing, the capsule takes the aim";

    c.down(alien);
    Step(1);
    ASSERT_EQ(record.hits.size(), 1u);
    EXPECT_FALSE(alien->myCollider->enabled());
    EXPECT_FALSE(Physics::Raycast(aim, 10, aimMask, hit)) << "an invisible capsule still takes the aim";
  }
}

TEST_F(RagdollTest, AHeldCharacterIsCountedWhenLetGo) {
  Ground();
  AlienProfile* alien = SpawnAlien();
  Step(2);
  ReceiverRagdoll* hand = Part(alien, "LowerArm_R");
  // A grab returns the body of the grabbed part for the weapon to join to. It frees all parts at
  // once but leaves the count to the release.
  RigidBody* joined = hand->Attach();
  EXPECT_EQ(joined, hand->rb());
  EXPECT_TRUE(hand->IsAttached());
  EXPECT_TRUE(alien->isHeld());
  EXPECT_TRUE(record.hits.empty()) << "held is not down yet";
  EXPECT_EQ(alien->hipBone->constraints, RigidBodyConstraints::FreezePositionZ) << "a held body stays in its plane";
  for (ReceiverRagdoll* p : Parts(alien)) EXPECT_FALSE(p->rb()->isKinematic);
  Seconds(0.5f);
  EXPECT_TRUE(record.hits.empty());

  // Letting go is what brings the character down: the record, the sound and the end of the plane
  // constraint all come with this call.
  hand->Release({0, 1, 1}, RopeType::WhipRope);
  EXPECT_FALSE(hand->IsAttached());
  EXPECT_EQ(record.hits.size(), 1u);
  EXPECT_TRUE(Playing("HitPerson"));
  EXPECT_EQ(alien->hipBone->constraints, RigidBodyConstraints::None);
}

TEST_F(RagdollTest, ASwungBodyKnocksAnotherDownEvenWhenItMayNotDamageOthers) {
  for (bool held : {true, false}) {
    SCOPED_TRACE(held ? "swung on a rope" : "thrown loose");
    TearDown();
    SetUp();
    Ground();
    AlienProfile* swung = SpawnAlien({0, 0, 0});
    // Near enough for the pulled hand to reach within the 60 steps of the loop.
    AlienProfile* target = SpawnAlien({1.3f, 0, 0});
    for (AlienProfile* a : {swung, target})
      for (ReceiverRagdoll* p : Parts(a)) p->dontDamageOther = true;
    Step(2);
    ReceiverRagdoll* hand = Part(swung, "LowerArm_R");
    if (held)
      hand->Attach();
    else
      hand->Hit({0, 0, 0});
    // The loose body was knocked down by its own hit and is already recorded. Clearing leaves only
    // what the contact between the two causes.
    record.hits.clear();
    // The hand is pulled sideways into the other character, dragging the body along.
    for (int i = 0; i < 60 && record.Count(target->lookTarget.get()) == 0; ++i) {
      // Set anew before each step, because joints, gravity and contacts change it. A held hand is
      // no longer driven once the contact has torn it loose.
      if (!held || hand->IsAttached()) hand->rb()->SetVelocity({6, 0.5f, 0});
      Step();
    }
    if (held) {
      EXPECT_EQ(record.Count(target->lookTarget.get()), 1) << "the swung body knocks the other down";
      EXPECT_EQ(record.Count(swung->lookTarget.get()), 1) << "and comes loose, counted";
      for (ReceiverRagdoll* p : Parts(swung)) EXPECT_FALSE(p->IsAttached());
      EXPECT_TRUE(target->IsKilled());
    } else {
      // The loose run has used all 60 steps without a record. The extra time gives a late contact
      // the chance to show up.
      Seconds(0.5f);
      EXPECT_EQ(record.Count(target->lookTarget.get()), 0) << "a loose body that may not damage others does not";
      EXPECT_FALSE(target->IsKilled());
    }
  }
}

TEST_F(RagdollTest, BodyHitPlaysForLandingsFasterThanFiveUnitsPerSecond) {
  BoxCollider* ground = Ground();
  AlienProfile* alien = SpawnAlien({0, 0, 0});
  Step(3);
  EXPECT_FALSE(Playing("BodyHit")) << "standing on the ground makes no sound";
  ReceiverRagdoll* knee = Part(alien, "LowerLeg_L");
  struct Case {
    float speed;
    // The limit is exclusive: 5.0 stays silent and 5.01 plays.
    bool plays;
  } cases[] = {{4.0f, false}, {5.0f, false}, {5.01f, true}, {9.0f, true}};
  for (const Case& c : cases) {
    // The clip lasts 0.3 s and no time passes between the cases, so a sound left from the case
    // before would pass for a new one.
    sources["BodyHit"]->Stop();
    // A contact made by hand gives exact speeds, which a simulated fall could not.
    Collision landing;
    landing.collider = ground;
    landing.sceneObject = ground->sceneObject();
    landing.transform = ground->transform();
    landing.relativeVelocity = {0, c.speed, 0};
    knee->OnContactBegin(landing);
    EXPECT_EQ(Playing("BodyHit"), c.plays) << "at " << c.speed;
    if (c.plays) {
      EXPECT_NEAR(Vec3::Distance(PlayedAt("BodyHit"), knee->transform()->position()), 0, 1e-4f);
    }
  }

  // A real fall: knocked down from a ledge two units up.
  sources["BodyHit"]->Stop();
  AlienProfile* high = SpawnAlien({4, 2.5f, 0});
  Step(2);
  // The push is tiny, so the speed at the ground comes from the fall and not from the hit.
  Part(high, "Spine")->Hit({0, 0, 0.05f});
  bool heard = false;
  // Stops at the first step with sound, so the place read below is that of the landing just heard.
  for (int i = 0; i < 100 && !heard; ++i) {
    Step();
    heard = Playing("BodyHit");
  }
  EXPECT_TRUE(heard);
  EXPECT_LT(PlayedAt("BodyHit").y, 0.6f) << "where a part met the ground";
  // This character fell at x = 4 and the other one stands at 0, so the position also tells whose
  // landing was heard.
  EXPECT_GT(PlayedAt("BodyHit").x, 3.0f);
}

TEST_F(RagdollTest, StandingCharactersTurnTheirHeadsTowardsOneThatWentDown) {
  Ground();
  AlienProfile* victim = SpawnAlien({-2, 0, 0});
  AlienProfile* watcher = SpawnAlien({0, 0, 0});
  AlienProfile* stoic = SpawnAlien({2, 0, 0});
  stoic->dontLook = true;
  Step(2);
  Transform* head = watcher->affectedBone.get();
  // The pose the character itself noted for its head, used below to measure how far the head has
  // turned.
  Quat rest = watcher->_originalRotationOfHeadBone;

  Part(victim, "Spine")->Hit({0, 0, 1});
  EXPECT_TRUE(watcher->isLooking());
  EXPECT_FALSE(stoic->isLooking());
  EXPECT_FALSE(watcher->animator->enabled());
  EXPECT_TRUE(stoic->animator->enabled());
  // the head turns, from 0.1 s on, towards where the falling victim is then
  Seconds(0.1f);
  // The victim goes on falling, but the glance aims at where it was when the turn began, so that
  // point is kept for the comparison.
  const Vec3 lookedAt = victim->lookTarget->position();
  Seconds(0.2f);
  Vec3 toVictim = (lookedAt - head->position()).Normalized();
  // A dot product of 0.9 allows about 26 degrees between the two directions.
  EXPECT_GT(Vec3::Dot(head->forward(), toVictim), 0.9f) << "the head faces the one that went down";
  Seconds(0.6f);
  EXPECT_FALSE(watcher->isLooking());
  // The animation runs again by now and moves the head a little, hence the wide tolerance.
  EXPECT_LT(Quat::Angle(head->localRotation(), rest), 8.0f) << "back to the pose it animates from";
  EXPECT_TRUE(watcher->animator->enabled());

  // A character that goes down while it looks leaves its head where it is.
  Part(stoic, "Spine")->Hit({0, 0, 1});
  Seconds(0.3f);
  Quat turned = head->localRotation();
  EXPECT_GT(Quat::Angle(turned, rest), 10.0f);
  // Struck in the middle of its glance. The glance would normally end by switching the animation
  // on again, which would pull a fallen body back into its pose.
  Part(watcher, "Head")->Hit({0, 0, 0.1f});
  Seconds(1);
  EXPECT_FALSE(watcher->animator->enabled()) << "the animation stays off";
  // The victim, the one that does not look and the watcher, once each. Not looking does not keep a
  // character from being counted.
  EXPECT_EQ(record.hits.size(), 3u);
}

TEST_F(RagdollTest, APartShowsTheRopeOfTheWeaponThatHoldsIt) {
  AlienProfile* alien = SpawnAlien();
  ReceiverRagdoll* spine = Part(alien, "Spine");
  SceneObject* web = spine->webRope.get();
  SceneObject* whip = spine->whipRope.get();
  SceneObject* scar = spine->ropeScar.get();
  ASSERT_TRUE(web && whip && scar);
  EXPECT_FALSE(web->activeSelf());
  EXPECT_FALSE(whip->activeSelf());
  // The part keeps the whip's full scale from the template, because showing the whip starts it
  // near zero and has to know where to grow to.
  Vec3 whipRest = spine->_localScaleOfWhip;
  EXPECT_GT(whipRest.x, 0);
  // The rows run in order on the same part and build on each other: the scar left by the second
  // row is still there in the two web rows.
  struct Case {
    bool val;
    RopeType type;
    bool web, whip, scar;
  } cases[] = {
      {true, RopeType::WhipRope, false, true, false},
      {false, RopeType::WhipRope, false, false, true},  // the whip leaves its scar
      {true, RopeType::SpiderWeb, true, false, true},
      {false, RopeType::SpiderWeb, false, false, true},
  };
  for (const Case& c : cases) {
    spine->ShowTheAttachedRope(c.val, c.type);
    EXPECT_EQ(web->activeSelf(), c.web);
    EXPECT_EQ(whip->activeSelf(), c.whip);
    EXPECT_EQ(scar->activeSelf(), c.scar);
    if (c.val && c.type == RopeType::WhipRope) {
      EXPECT_LT(whip->transform()->localScale().x, 1e-4f) << "grows from nothing";
      // The growth is over within 0.2 s, and the scale must then be the noted one again.
      Seconds(0.2f);
      EXPECT_NEAR(Vec3::Distance(whip->transform()->localScale(), whipRest), 0, 1e-4f);
    }
  }
}

TEST_F(RagdollTest, ACharacterBuiltByThePoolStandsUntilStruck) {
  using Torvik::Smackaroo::Scripts::Pooling::CharacterPool;
  using Torvik::Smackaroo::Scripts::Pooling::CharacterSpawn;
  Ground();
  SceneObject* level = SceneObject::Create("Level");
  // The level stays inactive until the pool has filled it, so the character first becomes active
  // when it is already in place.
  level->SetActive(false);
  SceneObject* marker = SceneObject::Create("Marker", level->transform());
  marker->transform()->SetLocalPosition({1, 0, 2});
  marker->transform()->SetLocalRotation(Quat::Euler(0, 180, 0));
  auto* spawn = marker->AddComponent<CharacterSpawn>();
  spawn->sourcePrefab = Resources::LoadTemplate("Characters/Alien");
  CharacterPool::BuildLevel(level);
  level->SetActive(true);
  ASSERT_TRUE(spawn->Spawned);
  AlienProfile* alien = spawn->Spawned->GetComponent<AlienProfile>();
  ASSERT_NE(alien, nullptr);
  Seconds(1);
  ExpectStanding(alien);
  // The reference must point to the copy's own capsule, not to that of the template it was made
  // from.
  EXPECT_EQ(alien->myCollider.get(), alien->GetComponent<Collider>());
  EXPECT_NEAR(Vec3::Distance(alien->transform()->position(), {1, 0, 2}), 0, 1e-4f);
  // A yaw of 180 degrees turns forward from +z to -z.
  EXPECT_NEAR(alien->transform()->forward().z, -1, 1e-3f) << "turned as the marker was";
  EXPECT_TRUE(record.hits.empty());

  Part(alien, "Spine")->Hit({0, 0, 1});
  EXPECT_EQ(record.hits.size(), 1u);
  // Releasing must also work for a character that was knocked down, and it leaves the marker
  // without one after the next step.
  CharacterPool::ReleaseLevel(level);
  Step();
  EXPECT_FALSE(spawn->Spawned);
}

// The antenna shows on the head and is part of it to whatever reaches it: a ray through the tip
// meets it, and each weapon's reach acts on the head.
TEST_F(RagdollTest, TheAntennaIsPartOfTheHeadToWhateverReachesIt) {
  using Torvik::Smackaroo::Scripts::Helpers::NodeCapabilities;
  // Each action gets the capabilities found from the tip and the character they should affect. The
  // checks are made on the head or the whole character, never on the antenna.
  struct Case {
    const char* what;
    std::function<void(NodeCapabilities&, AlienProfile*)> reach;
  } cases[] = {
      {"struck", [](NodeCapabilities& n, AlienProfile* a) {
         ASSERT_NE(n.hitAble(), nullptr);
         n.hitAble()->Hit({0, 0, 1});
         EXPECT_TRUE(a->IsKilled());
       }},
      {"seized", [](NodeCapabilities& n, AlienProfile* a) {
         ASSERT_NE(n.attachable(), nullptr);
         EXPECT_EQ(n.attachable()->Attach(), Part(a, "Head")->rb());
         EXPECT_TRUE(a->isHeld());
       }},
      {"frozen", [](NodeCapabilities& n, AlienProfile* a) {
         ASSERT_NE(n.freezable(), nullptr);
         EXPECT_EQ(n.freezable()->Freeze(), a->sceneObject());
         EXPECT_TRUE(a->isFrozen());
       }},
      {"acid", [](NodeCapabilities& n, AlienProfile* a) {
         ASSERT_NE(n.dissolvable(), nullptr);
         n.dissolvable()->ApplyAcid();
         EXPECT_TRUE(Part(a, "Head")->IsDissolved());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Ground();
    AlienProfile* alien = SpawnAlien({0, 0, 0});
    Step(2);
    Transform* tip = alien->transform()->Find("Model/Hips/Spine/Head/HeadExtras/Antenna/Antenna1/Antenna2/AntennaTip/TipBall");
    ASSERT_NE(tip, nullptr);
    RaycastHit hit;
    // Cast from 2 units in front over a length of 5 and against all layers, so anything nearer
    // than the tip would be reported instead.
    ASSERT_TRUE(Physics::Raycast(Ray(tip->position() + Vec3{0, 0, -2}, {0, 0, 1}), 5, ~0u, hit));
    EXPECT_EQ(hit.collider->sceneObject(), tip->sceneObject()) << "a ray through the tip meets the tip";
    // Looked up from the tip's own node, several levels below the head, just as a weapon would
    // that had hit it.
    NodeCapabilities node = NodeCapabilities::Of(tip->sceneObject());
    c.reach(node, alien);
  }
}

}  // namespace
}  // namespace ragdoll_test
