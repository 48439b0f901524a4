// Breakables and reusable props on the real physics: the barrel blast and its chain, glass held
// and thrown, the loot-box crate put back together, the block thrown when everyone is down.
#include <algorithm>
#include <cmath>

#include "DamageFixture.h"

#include "damage/BarrelProfile.h"
#include "damage/DestroyWithCount.h"
#include "damage/GlassProfile.h"
#include "damage/ReusableCrate.h"
#include "engine/physics/Physics.h"
#include "characters/RagdollData.h"

namespace ragdoll_test {
namespace {

using Torvik::Smackaroo::Scripts::Interfaces::IBreakable;
using Torvik::Smackaroo::Scripts::Interfaces::IHitAble;
using Torvik::Smackaroo::Scripts::Interfaces::RopeType;
using Torvik::Smackaroo::Scripts::Systems::Breakables::BarrelProfile;
using Torvik::Smackaroo::Scripts::Systems::Breakables::GlassProfile;
using Torvik::Smackaroo::Scripts::Systems::Reusbales::ReusableCrate;
using Torvik::Smackaroo::Scripts::Systems::SpecialActions::DestroyWithCount;

// Remembers every hit direction and break.
class HitProbe : public Behaviour, public IHitAble, public IBreakable {
  SMK_CLASS(HitProbe, Behaviour)
 public:
  std::vector<Vec3> hits;
  int breaks = 0;
  // The direction is stored as it arrives, not normalised, because the tests check its length as
  // well.
  void Hit(Vec3 direction) override { hits.push_back(direction); }
  void Break() override { ++breaks; }
};

// Builds barrels and probes for the blast tests and counts explosions per barrel. The count is
// kept by the fixture through each barrel's event, so tests can compare barrels that set each
// other off inside a single Break call.
class BreakablesTest : public DamageTest {
 protected:
  // A barrel as the prop template builds one: a static collider, two kinematic staves and a
  // drum. `explosions` counts its blasts.
  BarrelProfile* Barrel(Vec3 pos, float radius = 2.5f) {
    SceneObject* o = SceneObject::Create("Barrel");
    o->SetLayer(Layer("Props"));
    o->transform()->SetPosition(pos);
    auto* col = o->AddComponent<CapsuleCollider>();
    // Centre 0.45 and height 0.9 put the capsule's foot at the node's origin. Blast directions are
    // measured from that origin, so a probe at height 0.45 gets a small upward share.
    col->center = {0, 0.45f, 0};
    col->radius = 0.3f;
    col->height = 0.9f;
    SceneObject* drum = SceneObject::Create("Drum", o->transform());
    auto* barrel = o->AddComponent<BarrelProfile>();
    for (float x : {-0.12f, 0.12f}) {
      SceneObject* stave = SceneObject::Create("Stave", o->transform());
      stave->transform()->SetLocalPosition({x, 0.45f, 0});
      stave->AddComponent<BoxCollider>()->size = {0.2f, 0.8f, 0.05f};
      // The barrel finds its staves through this list; the tests expect the bodies in it to be
      // freed when it breaks.
      barrel->rb.emplace_back(stave->AddComponent<RigidBody>());
    }
    barrel->visualDrum = drum;
    barrel->explosionRadius = radius;
    barrel->isToInvokeEventOnExplosion = true;
    // Barrels built here share one name, so the instance id is added to keep their counts apart.
    // Explosions must build the same key.
    barrel->onExplosion.AddListener([this, o] { ++explosions[o->name() + std::to_string(o->InstanceId())]; });
    return barrel;
  }
  int Explosions(BarrelProfile* b) const {
    auto it = explosions.find(b->sceneObject()->name() + std::to_string(b->sceneObject()->InstanceId()));
    // A barrel that never went off has no entry, which counts as zero; looking it up this way does
    // not add one.
    return it == explosions.end() ? 0 : it->second;
  }
  HitProbe* Probe(Vec3 pos) {
    SceneObject* o = Box("Probe", pos, {0.2f, 0.2f, 0.2f}, "Default", false);
    return o->AddComponent<HitProbe>();
  }

  std::map<std::string, int> explosions;
};

TEST_F(BreakablesTest, TheBlastPushesEveryReachedPartAwayFromTheBarrelWithItsShareOfItsForceAndKnocksTheCharacterDown) {
  Ground();
  AlienProfile* alien = SpawnAlien({1.3f, 0, 0}, -90);
  BarrelProfile* barrel = Barrel({0, 0, 0});
  HitProbe* probe = Probe({0, 0.45f, 2});
  // one part pushes with a force of its own
  auto strong = std::make_unique<Torvik::Smackaroo::Scripts::ScriptableData::RagdollData>();
  strong->pushForce = 40;
  // The part gets a plain pointer while the local variable keeps ownership, so the data must not
  // be released while the spine may still read it.
  Part(alien, "Spine")->data = strong.get();
  Step(2);

  barrel->Break();

  // straight after the blast, before any step: each part, freed at rest, moves by its share of
  // its own impulse; the character's reached parts share one push (pushed in full, every part
  // would fly as fast as one struck part and throw the body over the stage)
  const Vec3 centre = barrel->transform()->position();
  int reached = 0;
  // Before the first step only the blast can have given a part speed, so a speed above zero marks
  // a part as reached. The total is also the divisor for the shared push below.
  for (ReceiverRagdoll* p : Parts(alien))
    if (p->GetComponent<RigidBody>()->velocity().Length() > 0) ++reached;
  // With a single reached part, a shared and a full push would be the same and the comparison
  // below would show nothing.
  ASSERT_GT(reached, 1);
  for (ReceiverRagdoll* p : Parts(alien)) {
    RigidBody* body = p->GetComponent<RigidBody>();
    SCOPED_TRACE(p->name());
    if (body->velocity().Length() == 0) continue;
    Vec3 away = (p->transform()->position() - centre).Normalized();
    // The clamp comes after normalising and the rest is not stretched back to length 1: (0.6, 0,
    // -0.8) becomes (0.6, 0, 0), a weaker push and not a redirected one.
    away.z = std::max(away.z, 0.0f);  // nothing towards the player
    // Impulse over mass gives speed. With a force of 40, a mass of 2 and 5 reached parts, a part
    // leaves at 40 / 2 / 5 = 4 along its direction.
    const Vec3 expected = away * (p->data->pushForce / body->mass / static_cast<float>(reached));
    EXPECT_NEAR(body->velocity().x, expected.x, 1e-3f);
    EXPECT_NEAR(body->velocity().y, expected.y, 1e-3f);
    EXPECT_NEAR(body->velocity().z, expected.z, 1e-3f);
  }
  EXPECT_GE(reached, 5) << "the blast reaches the parts within its radius";
  // Several parts are hit by the same blast, yet the character must be reported down once and not
  // once for each part.
  EXPECT_EQ(record.Count(alien->lookTarget.get()), 1) << "the character goes down once";

  ASSERT_EQ(probe->hits.size(), 1u);
  EXPECT_NEAR(probe->hits[0].Length(), 1, 1e-5f) << "a unit direction: the receiver's own force";
  // From the barrel's foot to the probe is (0, 0.45, 2), of length 2.05, so z is about 0.98.
  EXPECT_GT(probe->hits[0].z, 0.9f);
  EXPECT_EQ(probe->breaks, 1) << "hit, then broken";

  EXPECT_FALSE(barrel->GetComponent<Collider>()->enabled());
  EXPECT_FALSE(barrel->visualDrum->activeSelf());
  for (auto& stave : barrel->rb) EXPECT_FALSE(stave->isKinematic);
  Seconds(1);
  EXPECT_TRUE(alien->IsKilled());
}

TEST_F(BreakablesTest, TheBlastSendsNothingTowardsThePlayerOnlyUpAndAsideFromThere) {
  // The player looks along +z: the camera's side of a barrel is -z.
  BarrelProfile* barrel = Barrel({0, 0, 0});
  HitProbe* front = Probe({0, 0.45f, -2});
  // The offset has a length of about 2.37, just inside the default radius of 2.5. Its direction is
  // about (0.51, 0.70, -0.51), which explains the bounds of 0.4 and 0.6 below.
  HitProbe* frontSide = Probe({1.2f, 1.65f, -1.2f});
  HitProbe* behind = Probe({0, 0.45f, 2});
  Step(1);

  barrel->Break();

  ASSERT_EQ(front->hits.size(), 1u);
  ASSERT_EQ(frontSide->hits.size(), 1u);
  ASSERT_EQ(behind->hits.size(), 1u);
  // straight in front of the barrel, a little above its foot: only the small upward share
  EXPECT_EQ(front->hits[0].z, 0) << "no push out at the player";
  EXPECT_NEAR(front->hits[0].x, 0, 1e-6f);
  // The offset's length is 2.05, so y stays at 0.45 / 2.05, about 0.22. Were the direction
  // normalised again after dropping z, this would be 1.
  EXPECT_NEAR(front->hits[0].y, 0.45f / std::sqrt(0.45f * 0.45f + 4), 1e-5f);
  const Vec3 side = frontSide->hits[0];
  EXPECT_EQ(side.z, 0) << "nothing towards the player";
  EXPECT_GT(side.x, 0.4f) << "the sideways share stays";
  EXPECT_GT(side.y, 0.6f) << "and so does the upward one";
  EXPECT_NEAR(behind->hits[0].Length(), 1, 1e-5f) << "away from the player: the whole push";
}

TEST_F(BreakablesTest, ACharacterBetweenTheBarrelAndTheCameraIsNotBlastedOutOverTheCamera) {
  Ground();
  AlienProfile* alien = SpawnAlien({0, 0, -1.2f}, 0);
  BarrelProfile* barrel = Barrel({0, 0, 0});
  Step(2);

  barrel->Break();

  int reached = 0;
  for (ReceiverRagdoll* p : Parts(alien)) {
    const Vec3 v = p->GetComponent<RigidBody>()->velocity();
    if (v.Length() > 0) ++reached;
    // Parts that were not reached have zero speed and pass as well, which is why the number of
    // reached parts is checked separately.
    EXPECT_GE(v.z, 0) << p->name() << " is pushed towards the camera";
  }
  EXPECT_GT(reached, 1) << "the blast still reaches the character";
  EXPECT_EQ(record.Count(alien->lookTarget.get()), 1) << "and takes it down";
}

// Breaking one barrel sets off its neighbours within the same call, and their blasts reach back to
// the first. A barrel that has already gone off must ignore that, or the calls would never end.
TEST_F(BreakablesTest, BarrelsInRangeChainAndNoBarrelIsReachedTwice) {
  Ground();
  // three barrels each within reach of the other two, one far away
  BarrelProfile* a = Barrel({0, 0, 0});
  BarrelProfile* b = Barrel({2, 0, 0});
  // It is about 1.89 from both others, and those are 2 apart, all within the radius of 2.5. The
  // far barrel is 7 away from the nearest one.
  BarrelProfile* c = Barrel({1, 0, 1.6f});
  BarrelProfile* far = Barrel({9, 0, 0});
  HitProbe* middle = Probe({1, 0.45f, 0.5f});
  Step(2);

  // Only this barrel is broken by hand and no step follows, so the counts below come from the
  // chain inside this one call.
  a->Break();

  EXPECT_EQ(Explosions(a), 1);
  EXPECT_EQ(Explosions(b), 1);
  EXPECT_EQ(Explosions(c), 1);
  EXPECT_EQ(Explosions(far), 0);
  // The probe is reached by three separate blasts and has no guard of its own, so it counts the
  // explosions a second way.
  EXPECT_EQ(middle->hits.size(), 3u) << "every blast reaches what is not a barrel";
  for (BarrelProfile* x : {a, b, c}) EXPECT_FALSE(x->GetComponent<Collider>()->enabled());
  EXPECT_TRUE(far->GetComponent<Collider>()->enabled());
}

TEST_F(BreakablesTest, ABarrelBlastedBeforeItsFirstFrameStillEndsTheChain) {
  BarrelProfile* a = Barrel({0, 0, 0});
  BarrelProfile* b = Barrel({1.5f, 0, 0});
  // Without a step the physics may not yet know where the barrels were placed, and the blast's
  // search for neighbours depends on that.
  Physics::SyncTransforms();
  a->Break();  // no frame has run: neither barrel has looked up its collider yet
  EXPECT_EQ(Explosions(a), 1);
  // Exactly one shows both that the chain reached the second barrel and that the first one's turn
  // did not come round again.
  EXPECT_EQ(Explosions(b), 1);
}

// A pane with its own body, a whole model and two shards under a hidden node.
struct Pane {
  GlassProfile* glass;
  SceneObject* whole;
  SceneObject* shards;
};

// ownBody decides whether the pane has a body a rope can hold; simplyDrop selects the variant
// whose shards are visible from the start. The shard bodies are handed over through the glass's rb
// list.
Pane MakePane(bool ownBody, bool simplyDrop = false) {
  SceneObject* o = SceneObject::Create("Glass");
  o->transform()->SetPosition({0, 1, 0});
  o->AddComponent<BoxCollider>()->size = {1, 1, 0.05f};
  // The mass matters for the throw: the release speed checked later is the impulse divided by 2.
  if (ownBody) o->AddComponent<RigidBody>()->mass = 2;
  SceneObject* whole = SceneObject::Create("Whole", o->transform());
  SceneObject* shards = SceneObject::Create("Shards", o->transform());
  auto* glass = o->AddComponent<GlassProfile>();
  for (float x : {-0.25f, 0.25f}) {
    SceneObject* s = SceneObject::Create("Shard", shards->transform());
    s->transform()->SetLocalPosition({x, 0, 0});
    s->AddComponent<BoxCollider>()->size = {0.45f, 0.9f, 0.04f};
    glass->rb.emplace_back(s->AddComponent<RigidBody>());
  }
  glass->placementObj = whole;
  glass->layersObj = shards;
  glass->simplyDrop = simplyDrop;
  return {glass, whole, shards};
}

// True only when all shards are free and the pane's own collider is off. A half-finished break
// therefore counts as not broken.
bool Broken(const Pane& p) {
  for (auto& s : p.glass->rb)
    if (s->isKinematic) return false;
  return !p.glass->GetComponent<Collider>()->enabled();
}

TEST_F(BreakablesTest, AHeldGlassIgnoresHitsAndBreaksATenthOfASecondAfterItIsLetGo) {
  Pane p = MakePane(true);
  Step(1);
  EXPECT_TRUE(p.whole->activeSelf());
  EXPECT_FALSE(p.shards->activeSelf());

  RigidBody* held = p.glass->Attach();
  ASSERT_EQ(held, p.glass->GetComponent<RigidBody>());
  EXPECT_FALSE(held->isKinematic);
  // The break is refused while the pane is attached, so both the shards and the model must be
  // unchanged afterwards.
  p.glass->Break();
  EXPECT_FALSE(Broken(p)) << "a held glass does not break";
  EXPECT_TRUE(p.whole->activeSelf());

  p.glass->Release({0, 0, 1}, RopeType::SpiderWeb);
  // An impulse of 4 x 1 on a mass of 2 gives a speed of 2, read before a step can change it.
  EXPECT_NEAR(held->velocity().z, 4.0f / 2, 1e-4f) << "thrown with 4 x the direction";
  // The two waits bracket the tenth of a second: still whole after 0.06 s, broken after 0.12 s.
  Seconds(0.06f);
  EXPECT_FALSE(Broken(p));
  Seconds(0.06f);
  ASSERT_TRUE(Broken(p));
  EXPECT_FALSE(p.whole->activeSelf());
  EXPECT_TRUE(p.shards->activeSelf());
  for (auto& s : p.glass->rb) EXPECT_EQ(s->sceneObject()->layer(), Layer("Props"));
}

TEST_F(BreakablesTest, GlassGrabbingAndDroppingVariants) {
  {
    SCOPED_TRACE("cannot be grabbed: breaks at once");
    Pane p = MakePane(true);
    // With this set, Attach must also leave IsAttached false; if it were set, the Break below
    // would be ignored as it is for a held pane.
    p.glass->cantAttach = true;
    Step(1);
    EXPECT_EQ(p.glass->Attach(), nullptr);
    EXPECT_FALSE(p.glass->IsAttached);
    p.glass->Break();
    EXPECT_TRUE(Broken(p));
  }
  {
    SCOPED_TRACE("no body of its own: not grabbed, but held until let go");
    Pane p = MakePane(false);
    Step(1);
    // Returning null does not mean the grab was ignored: the pane still counts as held, so Break
    // has no effect until Release, and the break follows after the delay.
    EXPECT_EQ(p.glass->Attach(), nullptr);
    p.glass->Break();
    EXPECT_FALSE(Broken(p));
    p.glass->Release({0, 0, 1}, RopeType::WhipRope);
    Seconds(0.2f);
    EXPECT_TRUE(Broken(p));
  }
  {
    SCOPED_TRACE("simply drops: the shards show from the start, the model is never swapped");
    Pane p = MakePane(false, true);
    // Hidden by hand so that a swap would be noticed: breaking must neither show the whole model
    // nor hide the shards.
    p.whole->SetActive(false);
    Step(1);
    EXPECT_TRUE(p.shards->activeSelf());
    for (auto& s : p.glass->rb) EXPECT_TRUE(s->isKinematic);
    p.glass->Break();
    EXPECT_TRUE(Broken(p));
    EXPECT_TRUE(p.shards->activeSelf());
    EXPECT_FALSE(p.whole->activeSelf());
  }
}

TEST_F(BreakablesTest, ARecycledCrateIsBackExactlyAndBreaksAgainTheSameWay) {
  Ground();
  SceneObject* box = SceneObject::Create("LootBox");
  // The box stands away from the origin, so restoring the crate with a world position instead of a
  // local one would put it in the wrong place.
  box->transform()->SetPosition({1, 0, 0});
  SceneObject* o = SceneObject::Create("Crate", box->transform());
  o->SetActive(false);  // created (and its rest poses taken) when switched on, as in a level
  o->transform()->SetLocalPosition({0, 0.5f, 0});
  o->transform()->SetLocalEulerAngles({0, 20, 0});
  o->AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
  o->AddComponent<RigidBody>()->SetKinematic(true);
  auto* crate = o->AddComponent<ReusableCrate>();
  auto* action = o->AddComponent<ActionProbe>();
  const Vec3 plankPos[] = {{0, 0.37f, 0}, {-0.37f, 0, 0}, {0.37f, 0, 0}};
  // The third plank is tilted by 10 degrees as well, so its rest rotation has to be kept and
  // cannot be rebuilt from right angles.
  const Vec3 plankEuler[] = {{0, 0, 0}, {0, 0, 90}, {10, 0, 90}};
  for (int i = 0; i < 3; ++i) {
    SceneObject* p = SceneObject::Create("Plank", o->transform());
    p->transform()->SetLocalPosition(plankPos[i]);
    p->transform()->SetLocalEulerAngles(plankEuler[i]);
    p->AddComponent<BoxCollider>()->size = {0.8f, 0.06f, 0.8f};
    crate->rb.emplace_back(p->AddComponent<RigidBody>());
  }
  o->SetActive(true);
  Step(1);
  // Poses are copied from the settled planks and not from the tables above, because turning Euler
  // angles into a rotation and back need not give identical values.
  std::vector<Vec3> restPos;
  std::vector<Quat> restRot;
  for (auto& p : crate->rb) {
    EXPECT_TRUE(p->isKinematic);
    restPos.push_back(p->transform()->localPosition());
    restRot.push_back(p->transform()->localRotation());
  }

  // Breaks the crate, lets the planks fall for 1.5 s and returns their world positions, so that
  // two runs can be compared plank by plank.
  auto breakAndWatch = [&] {
    crate->Break();
    EXPECT_FALSE(o->GetComponent<Collider>()->enabled());
    for (auto& p : crate->rb) EXPECT_FALSE(p->isKinematic);
    Seconds(1.5f);
    std::vector<Vec3> fallen;
    for (auto& p : crate->rb) fallen.push_back(p->transform()->position());
    return fallen;
  };
  std::vector<Vec3> first = breakAndWatch();
  EXPECT_EQ(action->actions, 1);
  // Moves the crate itself and not just its planks, so recycling has to restore the parent's pose
  // as well as the children's.
  o->transform()->SetLocalPosition({0.3f, 2, 0});  // knocked off its place meanwhile

  crate->RecycleMe();
  // Speed left over from the fall would move the planks during these steps, so the exact
  // comparisons below also show that they are really at rest.
  Step(3);
  EXPECT_EQ(o->transform()->localPosition(), (Vec3{0, 0.5f, 0}));
  EXPECT_TRUE(o->GetComponent<RigidBody>()->isKinematic);
  EXPECT_TRUE(o->GetComponent<Collider>()->enabled());
  for (size_t i = 0; i < crate->rb.size(); ++i) {
    EXPECT_TRUE(crate->rb[i]->isKinematic);
    // Exact equality is intended: small errors would add up over repeated recycling.
    EXPECT_EQ(crate->rb[i]->transform()->localPosition(), restPos[i]);
    EXPECT_EQ(crate->rb[i]->transform()->localRotation(), restRot[i]);
  }

  std::vector<Vec3> second = breakAndWatch();
  EXPECT_EQ(action->actions, 2);
  for (size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(Vec3::Distance(first[i], second[i]), 0.05f) << "the planks land where they landed before";
    // The side planks rest at a height of 0.5 and the top one at 0.87, so below 0.5 means that
    // each of them has come down.
    EXPECT_LT(second[i].y, 0.5f) << "and they did fall";
  }
}

TEST_F(BreakablesTest, TheCountingBlockStaysForTwoDownsAndIsThrownOnTheThird) {
  SceneObject* cam = SceneObject::Create("Camera");
  cam->transform()->SetEulerAngles({0, 90, 0});  // forward is +x
  SceneObject* block = SceneObject::Create("Block");
  block->AddComponent<BoxCollider>();
  auto* body = block->AddComponent<RigidBody>();
  body->mass = 2;
  body->SetKinematic(true);
  // Without gravity the body's speed comes from the push alone and can be compared with exact
  // figures.
  body->useGravity = false;
  auto* count = block->AddComponent<DestroyWithCount>();
  count->totalPuppetsInThisLevel = 3;
  count->camera = cam->transform();
  count->rb = body;
  count->force = 4;
  Step(1);

  SceneObject* someone = SceneObject::Create("Someone");
  // The same character is reported each time, so what is counted is the number of events and not
  // the number of different characters.
  for (int i = 0; i < 2; ++i) GameEvents::HitReceive.Send(someone->transform());
  EXPECT_TRUE(body->isKinematic);
  EXPECT_EQ(body->velocity().Length(), 0);

  GameEvents::HitReceive.Send(someone->transform());
  EXPECT_FALSE(body->isKinematic);
  // The push goes along the camera's forward, here +x: a force of 4 on a mass of 2 gives a speed
  // of 2.
  EXPECT_NEAR(body->velocity().x, 4.0f / 2, 1e-4f);
  EXPECT_NEAR(body->velocity().z, 0, 1e-4f);
  EXPECT_GT(body->angularVelocity().y, 0) << "spun about world up";

  GameEvents::HitReceive.Send(someone->transform());
  // No step runs between the two pushes, so the speeds simply add: 2 + 2 = 4.
  EXPECT_NEAR(body->velocity().x, 2 * 4.0f / 2, 1e-4f) << "every later down pushes again";
}

}  // namespace
}  // namespace ragdoll_test

// Written outside the namespaces, so the class is named through ragdoll_test. HitProbe lives in an
// unnamed namespace there, which ties this line to the same source file.
SMK_REGISTER(ragdoll_test::HitProbe, "Tests.HitProbe") {}
