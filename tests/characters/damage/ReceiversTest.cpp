// Hit receivers of things that are not characters: the placeholder figure, objects that fly
// their own way, props that freeze once, the trash spawner and the damaging ground.
#include "DamageFixture.h"

#include <functional>

#include "characters/RagDoll.h"
#include "core/RopeType.h"
#include "damage/DamageReceiverObjects.h"
#include "characters/DamageReceiverRagDoll.h"
#include "damage/HitProp.h"
#include "damage/SpawnTrash.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RendererComponent.h"

namespace ragdoll_test {
namespace {

using namespace Torvik::Smackaroo::Scripts::Components;
using namespace Torvik::Smackaroo::Scripts::Systems::Props;
using Torvik::Smackaroo::Scripts::Enums::RopeType;
using Torvik::Smackaroo::Scripts::Interfaces::IProp;

class ReceiversTest : public DamageTest {};

// A missing template fails the test and gives null. With a null parent the figure becomes a root
// node, and so does the ragdoll that replaces it.
DamageReceiverRagDoll* SpawnFigure(Vec3 pos, Transform* parent) {
  SceneObject* tmpl = Resources::LoadTemplate("Characters/PlaceholderFigure");
  EXPECT_NE(tmpl, nullptr);
  return tmpl ? Instantiate(tmpl, pos, Quat::Identity(), parent)->GetComponent<DamageReceiverRagDoll>() : nullptr;
}

// Searches from the figure's parent rather than from the figure, because the ragdoll is put beside
// the figure and not below it.
RagDoll* FindRagDoll(Transform* under) {
  return under->sceneObject()->GetComponentInChildren<RagDoll>(true);
}

TEST_F(ReceiversTest, APlaceholderFigureTurnsIntoOneCountedRagdoll) {
  Ground();
  SceneObject* level = SceneObject::Create("Level");
  DamageReceiverRagDoll* figure = SpawnFigure({0, 0, 0}, level->transform());
  auto* probe = figure->sceneObject()->AddComponent<ActionProbe>();
  Seconds(0.5f);
  EXPECT_TRUE(record.hits.empty()) << "standing on the ground does not hit it";

  // The capture has to exist before the hit, since the message is written during the call.
  LogCapture log;
  figure->Hit({0, 0, 0.5f});
  EXPECT_EQ(log.Count(LogLevel::Info, "spawn ragdoll"), 1);
  RagDoll* ragdoll = FindRagDoll(level->transform());
  ASSERT_NE(ragdoll, nullptr) << "the copy hangs where the figure did";
  ASSERT_EQ(record.hits.size(), 1u);
  // The hit is recorded against the ragdoll's body, not against the figure that was struck.
  EXPECT_EQ(record.hits[0].get(), ragdoll->_rigidbody->transform());
  EXPECT_FALSE(figure->sceneObject()->activeSelf());
  EXPECT_FALSE(figure->myCollider->enabled());
  EXPECT_EQ(probe->actions, 1);
  // The hit vector is scaled by 100 and acts as an impulse, so speed is 50 divided by the mass: a
  // body of mass 10 would leave at 5.
  EXPECT_NEAR(ragdoll->_rigidbody->velocity().z, 0.5f * 100 / ragdoll->_rigidbody->mass, 1e-3f);

  // The figure is inactive by now, but a direct call still runs its code, so it is the receiver
  // itself that has to ignore a repeat.
  figure->Hit({0, 0, 0.5f});
  EXPECT_EQ(record.hits.size(), 1u) << "a second hit does nothing";
  EXPECT_EQ(probe->actions, 1);
  Seconds(1);
  EXPECT_GT(ragdoll->_rigidbody->position().z, 0.3f) << "the ragdoll falls the way it was hit";
}

// Calls `act` on the figure's capability I, as a weapon that looks it up would.
template <class I>
void Reach(DamageReceiverRagDoll* figure, const std::function<void(I*)>& act) {
  // A cast across to the interface gives null when the figure does not implement it. The assertion
  // then leaves only this helper, so `act` is never called on null and the test goes on to its own
  // checks.
  I* capability = dynamic_cast<I*>(figure);
  ASSERT_NE(capability, nullptr) << "the figure has the capability";
  act(capability);
}

// Whatever weapon reaches a figure takes it down, once: seized, it is pulled over towards the
// player with nothing left to hold; frozen or soaked in acid, it topples backwards.
TEST_F(ReceiversTest, EveryWeaponsReachTakesAPlaceholderFigureDownOnce) {
  using Torvik::Smackaroo::Scripts::Interfaces::IAttachable;
  using Torvik::Smackaroo::Scripts::Interfaces::IDissolvable;
  using Torvik::Smackaroo::Scripts::Interfaces::IFreezable;
  // Each row wraps one capability call, so the loop can treat all weapons alike. Attach and Freeze
  // must return null on the first call and on the repeat, as there is no body left for the caller
  // to hold.
  struct Case {
    const char* name;
    std::function<void(DamageReceiverRagDoll*)> reach;
    float towardsZ;  // sign of the ragdoll's push along z
  } cases[] = {
      {"seized", [](DamageReceiverRagDoll* f) { Reach<IAttachable>(f, [](IAttachable* a) { EXPECT_EQ(a->Attach(), nullptr); }); }, -1},
      {"frozen", [](DamageReceiverRagDoll* f) { Reach<IFreezable>(f, [](IFreezable* a) { EXPECT_EQ(a->Freeze(), nullptr); }); }, 1},
      {"acid", [](DamageReceiverRagDoll* f) { Reach<IDissolvable>(f, [](IDissolvable* a) { a->ApplyAcid(); }); }, 1},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Ground();
    SceneObject* level = SceneObject::Create("Level");
    DamageReceiverRagDoll* figure = SpawnFigure({0, 0, 0}, level->transform());
    auto* probe = figure->sceneObject()->AddComponent<ActionProbe>();
    Step();
    c.reach(figure);
    // The repeat must change nothing: one recorded hit and one action are expected after both
    // calls.
    c.reach(figure);
    ASSERT_EQ(record.hits.size(), 1u) << c.name;
    EXPECT_TRUE(figure->_isKilled) << c.name;
    EXPECT_FALSE(figure->sceneObject()->activeSelf()) << c.name;
    EXPECT_EQ(probe->actions, 1) << c.name;
    RagDoll* ragdoll = FindRagDoll(level->transform());
    ASSERT_NE(ragdoll, nullptr) << c.name;
    // Multiplying by the sign lets one comparison serve both directions: a seized ragdoll moving
    // at z -2 gives -2 * -1 = 2, which passes, while one moving at +2 gives -2 and fails.
    EXPECT_GT(ragdoll->_rigidbody->velocity().z * c.towardsZ, 1.0f) << c.name;
  }
}

TEST_F(ReceiversTest, APlaceholderFigureFallsWhenACharacterWalksIntoIt) {
  Ground();
  DamageReceiverRagDoll* figure = SpawnFigure({0, 0, 0}, nullptr);
  AlienProfile* walker = SpawnAlien({-1.5f, 0, 0}, 90);  // facing +x
  Step(2);
  // Forty steps of 0.05 carry the walker from x -1.5 to 0.5 at most, through the figure at 0. The
  // loop ends at the first hit, so the ragdoll's speed is read before the walker can push it
  // further.
  for (int i = 0; i < 40 && record.hits.empty(); ++i) {
    walker->transform()->Translate({0.05f, 0, 0});
    Step();
  }
  ASSERT_EQ(record.hits.size(), 1u) << "a character's root (tag Puppet) knocks it over";
  // The figure had no parent, so there is no level node to search under and the ragdoll is looked
  // up by its root's name.
  RagDoll* ragdoll = FindRagDoll(World::Get().activeScene()->Find("PlaceholderRagdoll")->transform());
  ASSERT_NE(ragdoll, nullptr);
  EXPECT_GT(ragdoll->_rigidbody->velocity().x, 1.0f) << "along the root's forward axis";
  EXPECT_FALSE(walker->IsKilled());
  (void)figure;
}

// The hits differ in direction and length, yet the expected velocities are the same for all three:
// neither Hit nor Release may use the vector it is given.
TEST_F(ReceiversTest, ASpecificDirectionObjectFliesItsOwnWayAndBackwardsWhenLetGo) {
  struct Case {
    Vec3 hit;
  } cases[] = {{{1, 0, 0}}, {{0, 0, -1}}, {{0, 3, 0}}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    SceneObject* crate = Box("Crate", {0, 1, 0}, {0.5f, 0.5f, 0.5f});
    crate->transform()->SetRotation(Quat::Euler(0, 90, 0));  // forward is +x
    RigidBody* body = crate->GetComponent<RigidBody>();
    body->mass = 2;
    auto* receiver = crate->AddComponent<DamageReceiverSpecificDirection>();
    receiver->pushForce = 10;
    Step();
    receiver->Hit(c.hit);
    // Push force 10 on mass 2 gives speed 5 along the crate's forward axis, even for the hit of
    // length 3 pointing up.
    EXPECT_NEAR(body->velocity().x, 5, 1e-3f);
    EXPECT_NEAR(body->velocity().y, 0, 1e-3f);
    EXPECT_NEAR(body->velocity().z, 0, 1e-3f);
    EXPECT_TRUE(Playing("ObjectHit"));

    EXPECT_EQ(receiver->Attach(), body);
    EXPECT_TRUE(receiver->IsAttached);
    // Clears the speed left by the hit, so that what is read next comes from the release alone.
    body->SetVelocity({});
    receiver->Release(c.hit, RopeType::WhipRope);
    EXPECT_FALSE(receiver->IsAttached);
    // The release pushes along the world's -z, not the crate's own back: turned by 90 degrees, its
    // back points along -x, where no speed is expected.
    EXPECT_NEAR(body->velocity().z, -5, 1e-3f);
    EXPECT_NEAR(body->velocity().x, 0, 1e-3f);
  }
}

TEST_F(ReceiversTest, AnObjectIsKnockedAboutAndSpunHarderByHitsThanByThrows) {
  SceneObject* can = Box("Can", {0, 1, 0}, {0.3f, 0.3f, 0.3f});
  RigidBody* body = can->GetComponent<RigidBody>();
  auto* receiver = can->AddComponent<DamageReceiverObjects>();
  receiver->pushForce = 4;
  Step();
  receiver->Hit({1, 0, 0});
  EXPECT_NEAR(body->velocity().x, 4, 1e-3f);
  // The spin is kept before it is cleared below, as the measure for the throw. Only its length is
  // compared, so the test does not depend on the axis.
  float hitSpin = body->angularVelocity().Length();
  EXPECT_GT(hitSpin, 0);
  EXPECT_TRUE(Playing("ObjectHit"));
  // Both velocities are reset, or the second push would add to the first and x would read 8
  // instead of 4.
  body->SetVelocity({});
  body->SetAngularVelocity({});
  receiver->Release({1, 0, 0}, RopeType::SpiderWeb);
  EXPECT_NEAR(body->velocity().x, 4, 1e-3f);
  EXPECT_NEAR(body->angularVelocity().Length(), hitSpin / 2, 1e-3f);
}

TEST_F(ReceiversTest, FreezingAPropTwiceKeepsTheFirstMaterial) {
  Material ice("Ice"), acid("Acid");
  struct Case {
    const char* kind;
    bool skinned;
    // Returns the interface, so that one loop can freeze four unrelated component types through
    // the same calls.
    std::function<IProp*(SceneObject*)> add;
  } cases[] = {
      {"DamageReceiverObjects", false, [](SceneObject* o) { return o->AddComponent<DamageReceiverObjects>(); }},
      {"HitProp", false, [](SceneObject* o) { return o->AddComponent<HitProp>(); }},
      {"SkinnedHitProps", true, [](SceneObject* o) { return o->AddComponent<SkinnedHitProps>(); }},
      {"IdleProp", false, [](SceneObject* o) { return o->AddComponent<IdleProp>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SceneObject* prop = SceneObject::Create("Prop");
    // No renderer of its own: the first one on an active node below takes the material.
    SceneObject* hidden = SceneObject::Create("Hidden", prop->transform());
    // The hidden node is created first, so a search that did not skip inactive nodes would meet
    // its renderer before the shown one.
    hidden->SetActive(false);
    SceneObject* shown = SceneObject::Create("Shown", prop->transform());
    // The two arms of the conditional have different pointer types, so one is cast to the shared
    // base to give the expression a type.
    RendererComponent* hiddenR = c.skinned ? static_cast<RendererComponent*>(hidden->AddComponent<SkinnedMeshRenderer>())
                                           : hidden->AddComponent<MeshRenderer>();
    RendererComponent* shownR = c.skinned ? static_cast<RendererComponent*>(shown->AddComponent<SkinnedMeshRenderer>())
                                          : shown->AddComponent<MeshRenderer>();
    // The prop is added only once both children are in place, so it finds them whether it looks
    // for its renderer on being added or on freezing.
    IProp* p = c.add(prop);
    // The null freeze comes first to show that it does not use up the single freeze: ice must
    // still take afterwards, and acid must not replace it.
    p->Freeze(nullptr);
    EXPECT_EQ(shownR->sharedMaterial(), nullptr) << "a freeze without a material does nothing";
    p->Freeze(&ice);
    p->Freeze(&acid);
    EXPECT_EQ(shownR->sharedMaterial(), &ice);
    EXPECT_EQ(hiddenR->sharedMaterial(), nullptr);
  }
}

TEST_F(ReceiversTest, SpawnTrashThrowsACopyThatGoesAwayAfterTwoSeconds) {
  // Originals kept out of the way stand in for templates.
  SceneObject* trash = SceneObject::Create("Banana");
  trash->transform()->SetPosition({50, 50, 50});
  trash->AddComponent<BoxCollider>()->size = {0.2f, 0.1f, 0.2f};
  trash->AddComponent<RigidBody>()->SetKinematic(true);
  SceneObject* bare = SceneObject::Create("Paper");
  bare->transform()->SetPosition({50, 50, 50});

  SceneObject* bin = SceneObject::Create("Bin");
  auto* probe = bin->AddComponent<ActionProbe>();
  SceneObject* mouth = SceneObject::Create("Mouth", bin->transform());
  mouth->transform()->SetLocalPosition({0, 1, 0});
  // Turned by 90 degrees about y, the mouth faces +x while the bin still faces +z, so the throw's
  // direction tells which of the two was used.
  mouth->transform()->SetLocalRotation(Quat::Euler(0, 90, 0));
  auto* spawner = bin->AddComponent<SpawnTrash>();
  spawner->trashPrefab = trash;
  spawner->spawnPos = mouth->transform();
  spawner->forceAmount = 3;
  spawner->useParentDirection = true;
  spawner->doActionOnSpawning = true;
  int listened = 0;
  spawner->eventToInvoke.AddListener([&] { ++listened; });

  spawner->SpawnTheTrashAndThrow();
  SceneObject* copy = nullptr;
  // The copy carries the same name as its template, so the template is ruled out by pointer. Its
  // place is then checked against the mouth, one unit above the bin.
  for (SceneObject* root : World::Get().activeScene()->GetRootObjects())
    if (root != trash && root->name() == trash->name()) copy = root;
  ASSERT_NE(copy, nullptr);
  // The raw pointer cannot tell whether its node still exists; the reference can be tested after
  // the copy is removed.
  Ref<SceneObject> copyRef(copy);
  EXPECT_NEAR(Vec3::Distance(copy->transform()->position(), {0, 1, 0}), 0, 1e-4f);
  EXPECT_NEAR(copy->GetComponent<RigidBody>()->velocity().x, 3, 1e-3f) << "along the spawn point's forward axis";
  EXPECT_EQ(listened, 1);
  EXPECT_EQ(probe->actions, 1);
  // The two waits bracket the removal: still there after 1.8 s, gone after 2.1 s.
  Seconds(1.8f);
  EXPECT_TRUE(copyRef);
  Seconds(0.3f);
  EXPECT_FALSE(copyRef) << "removed 2 s later";

  spawner->trashPrefab = bare;
  spawner->doActionOnSpawning = false;
  spawner->SpawnTheTrashAndThrow();
  // Waits longer than the 2 s after which the banana's copy went away, so a paper still counted
  // here was not put on that timer.
  Seconds(2.5f);
  int papers = 0;
  for (SceneObject* root : World::Get().activeScene()->GetRootObjects())
    if (root->name() == "Paper" && root != bare) ++papers;
  EXPECT_EQ(papers, 1) << "a copy without a rigid body stays";
  // The count still stands at the one action of the first throw, because doActionOnSpawning was
  // switched off for the second.
  EXPECT_EQ(probe->actions, 1);
}

TEST_F(ReceiversTest, DamagingGroundDownsACharacterThatTouchesIt) {
  // The box is 1 high and centred at y -0.5, so its top is at 0. It has a collider but no rigid
  // body.
  SceneObject* lava = Box("Lava", {0, -0.5f, 0}, {4, 1, 4}, "Default", false);
  lava->AddComponent<GroundDamage>();
  AlienProfile* alien = SpawnAlien({0, 0.6f, 0});
  Step(2);
  EXPECT_TRUE(record.hits.empty());
  // The character starts clear of the lava, which the empty record above confirms, and is lowered
  // by 0.05 a step, at most 1 unit in all, until the first touch.
  for (int i = 0; i < 20 && record.hits.empty(); ++i) {
    alien->transform()->Translate({0, -0.05f, 0});
    Step();
  }
  ASSERT_EQ(record.hits.size(), 1u);
  EXPECT_EQ(record.hits[0].get(), alien->lookTarget.get());
  // Control passes from the root to the parts: the root body turns kinematic and the animator
  // stops, while each part's body is released to the physics.
  EXPECT_TRUE(alien->GetComponent<RigidBody>()->isKinematic);
  EXPECT_FALSE(alien->animator->enabled());
  for (ReceiverRagdoll* p : Parts(alien)) EXPECT_FALSE(p->rb()->isKinematic);
  // The downed parts have a further second in which to touch the lava, and those touches must not
  // count as new hits.
  Seconds(1);
  EXPECT_EQ(record.hits.size(), 1u);
}

}  // namespace
}  // namespace ragdoll_test
