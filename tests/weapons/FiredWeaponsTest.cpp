// The bow, slingshot, knife and cannon controllers on the input rig: presses, holds and
// releases through the engine's pointer queue, projectiles made from templates built in code.
#include <vector>

#include "../core/InputTestRig.h"
#include "core/GameEvents.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/data/Resources.h"
#include "weapons/ArrowThrowController.h"
#include "weapons/KnifeThrower.h"
#include "weapons/CanonController.h"
#include "weapons/KnifeThrowController.h"
#include "weapons/SlingShotController.h"

using namespace input_test;
using namespace Torvik::Smackaroo::Scripts;
using Components::CanonProjectile;
using Components::DamagingProjectile;
using Components::KnifeProjectile;
using Components::MultiCanonProjectile;
using Managers::GameEvents;
using Systems::Controllers::ArrowThrowController;
using Systems::Controllers::CanonController;
using Systems::Controllers::KnifeThrowController;
using Systems::Controllers::SlingShotController;

namespace {

// Counts PunchHitEvent, which the controllers raise on release, whether or not a projectile leaves
// at that moment. SetUp puts it back to 0 because a global outlives the single test.
int g_shots = 0;
void CountShot() { ++g_shots; }

// Provides weapon controllers on the input rig together with projectile templates made in code. A
// test builds a template, gives it to a controller, activates the controller, runs a frame so the
// weapon loads, and then plays touches with Tap or Press and Release.
class FiredWeaponsTest : public InputRigTest {
 protected:
  void SetUp() override {
    InputRigTest::SetUp();
    g_shots = 0;
    GameEvents::PunchHitEvent.Listen(&CountShot);
    // Templates sit under an inactive holder, so they never run; copies made elsewhere do.
    templates = engine::SceneObject::Create("Templates");
    templates->SetActive(false);
  }
  void TearDown() override {
    // The listener goes first, so nothing the base teardown does can still raise the count.
    GameEvents::PunchHitEvent.Remove(&CountShot);
    InputRigTest::TearDown();
  }

  // The body is kinematic and without gravity, so a projectile copied from the template does not
  // fall out of the weapon while it waits to be thrown.
  engine::SceneObject* Template(const char* name) {
    engine::SceneObject* o = engine::SceneObject::Create(name, templates->transform());
    auto* rb = o->AddComponent<engine::RigidBody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    o->AddComponent<engine::SphereCollider>()->radius = 0.05f;
    return o;
  }
  // With a parent given, the ball moves from the holder to that parent. The cannon test passes a
  // group that sits under the holder itself, so the ball is still inactive there.
  CanonProjectile* BallTemplate(const char* name = "Ball", engine::Transform* parent = nullptr) {
    engine::SceneObject* o = Template(name);
    if (parent) o->transform()->SetParent(parent, false);
    auto* p = o->AddComponent<CanonProjectile>();
    p->rb = o->GetComponent<engine::RigidBody>();
    p->forceAmount = 10;
    return p;
  }
  DamagingProjectile* ArrowTemplate() {
    engine::SceneObject* o = Template("Arrow");
    auto* p = o->AddComponent<DamagingProjectile>();
    p->rb = o->GetComponent<engine::RigidBody>();
    p->myCollider = o->GetComponent<engine::Collider>();
    p->bezierCurve = o->AddComponent<Components::BezierCurve>();
    return p;
  }
  KnifeProjectile* KnifeTemplate() {
    engine::SceneObject* o = Template("Knife");
    auto* p = o->AddComponent<KnifeProjectile>();
    p->rb = o->GetComponent<engine::RigidBody>();
    p->myCollider = o->GetComponent<engine::Collider>();
    p->forceAmount = 20;
    p->destructionTime = 5;
    return p;
  }

  // Tests assign the prefabs to the returned controller and then activate its object, so creation
  // code that loads a projectile finds them set. The spawn point is a child of the controller, and
  // the arm is the controller's own transform.
  template <class C>
  C* Weapon(Enums::PunchType type) {
    C* c = MakeController<C>(type);
    c->projectileSpawningPos = engine::SceneObject::Create("Spawn", c->transform())->transform();
    c->playerArm = c->transform();
    return c;
  }

  // Starts from the active root objects, which leaves out the inactive Templates root and so the
  // templates themselves. Projectiles still held by a weapon are found too, since the search goes
  // down into children.
  template <class T>
  static std::vector<T*> Live() {
    std::vector<T*> out;
    for (engine::SceneObject* root : engine::World::Get().activeScene()->GetRootObjects())
      if (root->activeInHierarchy())
        for (T* t : root->GetComponentsInChildren<T>()) out.push_back(t);
    return out;
  }

  // The last frame lets the queued release reach the controller, so its effects can be checked as
  // soon as Tap returns.
  void Tap(engine::Vec2 at, int holdFrames = 2) {
    Press(at);
    Frames(holdFrames);
    Release(at);
    Frame();
  }

  engine::SceneObject* templates = nullptr;
};

TEST_F(FiredWeaponsTest, TheCannonFiresTheChargedShotOnlyAfterAFullCharge) {
  CanonController* canon = Weapon<CanonController>(Enums::PunchType::Canon);
  // The spawn point's parent is the controller's own transform, so it is the whole cannon that
  // scales while charging.
  canon->weaponScalingPivot = canon->projectileSpawningPos->parent();
  canon->scalingDelay = 0.5f;
  canon->firingScale = {1.4f, 1.4f, 1.4f};
  canon->normalCanon = BallTemplate();
  engine::SceneObject* group = engine::SceneObject::Create("Super", templates->transform());
  auto* multi = group->AddComponent<MultiCanonProjectile>();
  // The super shot holds two balls in one group. A charged release therefore adds one
  // MultiCanonProjectile and two CanonProjectile objects, a normal one just a single ball.
  for (const char* n : {"A", "B"}) multi->canons.push_back(BallTemplate(n, group->transform()));
  canon->superCanon = multi;
  canon->sceneObject()->SetActive(true);
  Frame();

  struct Case {
    int holdFrames;
    bool charged;
  };
  // 0.5 s is 30 frames; a charge needs the whole of it, and never carries over to the next touch
  for (Case c : {Case{10, false}, Case{28, false}, Case{36, true}, Case{2, false}, Case{60, true}}) {
    SCOPED_TRACE(c.holdFrames);
    // Balls from earlier cases may still be in the scene, so each case compares with the counts
    // taken just before its own tap.
    const size_t groups = Live<MultiCanonProjectile>().size();
    const size_t balls = Live<CanonProjectile>().size();
    Tap({270, 600}, c.holdFrames);
    EXPECT_EQ(Live<MultiCanonProjectile>().size(), groups + (c.charged ? 1 : 0));
    EXPECT_EQ(Live<CanonProjectile>().size(), balls + (c.charged ? 2 : 1));
    // The charge has to be cleared by the release. Otherwise the 2-frame tap that follows the
    // 36-frame hold would fire the super shot again.
    EXPECT_FALSE(canon->_superCharged);
    for (CanonProjectile* b : Live<CanonProjectile>()) EXPECT_TRUE(b->_isThrown);
  }
  // Five taps give five events, so a charged shot counts once although it throws two balls.
  EXPECT_EQ(g_shots, 5);
  Frames(12);
  EXPECT_NEAR(canon->weaponScalingPivot->localScale().x, 1, 1e-3f) << "back to its size after each shot";
}

TEST_F(FiredWeaponsTest, AKnifeTapDuringTheThrowDoesNothingUntilTheKnifeHasLeft) {
  KnifeThrowController* knife = Weapon<KnifeThrowController>(Enums::PunchType::Knife);
  knife->damagingPrefab = KnifeTemplate();
  knife->sceneObject()->SetActive(true);
  Frame();
  // The first frame after activation has already put a knife in the hand, and the test keeps its
  // pointer to tell it from the replacement.
  KnifeProjectile* first = knife->_curProjectile.get();
  ASSERT_NE(first, nullptr);
  Tap({270, 600});
  // The shot is counted at the release of the finger, while the knife itself still waits. From
  // then until ThrowThisKnife runs, _canThrow is false and further taps are dropped.
  EXPECT_EQ(g_shots, 1);
  EXPECT_FALSE(knife->_canThrow);
  EXPECT_EQ(knife->_curProjectile.get(), first) << "the knife waits in the hand for the animation";
  EXPECT_FALSE(first->_thrown);
  // taps while the throw animation runs
  for (int i = 0; i < 3; ++i) Tap({200, 500});
  EXPECT_EQ(g_shots, 1);
  // A press during the throw must not be taken as the start of a hold, or its later release would
  // count as another shot.
  EXPECT_FALSE(knife->IsMouseDown);
  EXPECT_EQ(knife->_curProjectile.get(), first);
  knife->ThrowThisKnife();  // the animation lets go
  EXPECT_TRUE(first->_thrown);
  EXPECT_EQ(first->transform()->parent(), nullptr);
  // No frame has run since ThrowThisKnife, so the new knife is made inside that call, and
  // _canThrow is true again along with it.
  ASSERT_NE(knife->_curProjectile.get(), nullptr);
  EXPECT_NE(knife->_curProjectile.get(), first) << "a new knife at once";
  EXPECT_TRUE(knife->_canThrow);
  Tap({270, 600});
  EXPECT_EQ(g_shots, 2);
}

// The knife leaves the hand only when the throwing animation says so: the hand's own animation
// (the game's asset) calls KnifeThrower, which calls the controller.
TEST_F(FiredWeaponsTest, TheThrowingAnimationLetsGoOfTheKnifeThroughTheRelay) {
  engine::Resources::SetRoot(std::string(SMK_ASSETS_DIR) + "/Resources");
  KnifeThrowController* knife = Weapon<KnifeThrowController>(Enums::PunchType::Knife);
  knife->damagingPrefab = KnifeTemplate();
  engine::SceneObject* hand = engine::SceneObject::Create("Hand", knife->transform());
  auto* anim = hand->AddComponent<engine::AnimationPlayer>();
  anim->controller = engine::Resources::Load<engine::AnimatorController>("Weapons/Animations/KnifeHand");
  ASSERT_TRUE(anim->controller);
  auto* relay = hand->AddComponent<Components::KnifeThrower>();
  // The relay's action is bound to the controller by method name, as a scene binding would be, so
  // renaming ThrowThisKnife breaks this test at run time and not at compile time.
  relay->knifeThrowAction.calls.push_back(engine::PersistentCall::Make(knife, "ThrowThisKnife"));
  knife->knifeThrowAnimator = anim;
  knife->sceneObject()->SetActive(true);
  Frame();
  KnifeProjectile* first = knife->_curProjectile.get();
  Tap({270, 600});
  // Counting starts after Tap, which has already run one frame past the release. The accepted
  // range of 5 to 20 frames is about 0.08 to 0.33 s at 60 frames a second.
  int frames = 0;
  for (; frames < 60 && !first->_thrown; ++frames) Frame();
  EXPECT_TRUE(first->_thrown);
  EXPECT_TRUE(knife->_canThrow);
  // the release comes part way through the swing, not at once
  EXPECT_GE(frames, 5);
  EXPECT_LE(frames, 20);
}

TEST_F(FiredWeaponsTest, AKnifeFliesAtTheAimedPointOrWithoutOneFortyUnitsAhead) {
  KnifeThrowController* knife = Weapon<KnifeThrowController>(Enums::PunchType::Knife);
  knife->damagingPrefab = KnifeTemplate();
  knife->sceneObject()->SetActive(true);
  Frame();
  // aimed: it lands on the wall where the finger was
  KnifeProjectile* aimed = knife->_curProjectile.get();
  const engine::Vec2 at{300, 650};
  // Holding for four frames gives the controller time to aim at the wall. No animator is assigned
  // in this test, so the throw is then made by a direct call.
  Tap(at, 4);
  knife->ThrowThisKnife();
  for (int i = 0; i < 60 && aimed->_flying; ++i) Frame();
  EXPECT_NEAR(engine::Vec3::Distance(aimed->transform()->position(), WallPointAt(at)), 0, 0.02f);
  // A landed knife becomes a child of what it hit, so it would move along with it.
  EXPECT_EQ(aimed->transform()->parent(), wall->transform());
  // no aim point (the animation let go without a hold that aimed): 40 units along the
  // hitting ray's forward axis, then it shrinks away
  KnifeProjectile* blind = knife->_curProjectile.get();
  const engine::Vec3 start = blind->transform()->position();
  // Start and direction are read before the throw, because the knife moves afterwards.
  const engine::Vec3 ahead = knife->hittingRayPoint->forward();
  // The reference turns false once the knife is destroyed, which ends the loop below. The plain
  // pointer would be left dangling.
  engine::Ref<KnifeProjectile> kept = blind;
  knife->ThrowThisKnife();
  float farthest = 0;
  for (int i = 0; i < 240 && kept; ++i) {
    // Measures the distance along the aim axis and keeps the largest value, because the knife is
    // gone by the time of the check. The loop gives it 240 frames to fly out and vanish.
    farthest = std::max(farthest, engine::Vec3::Dot(kept->transform()->position() - start, ahead));
    Frame();
  }
  EXPECT_FALSE(kept);
  EXPECT_NEAR(farthest, 40, 0.01f);
}

TEST_F(FiredWeaponsTest, TheBowReloadsATenthOfASecondAfterEveryReleaseAndNeverHoldsTwoArrows) {
  ArrowThrowController* bow = Weapon<ArrowThrowController>(Enums::PunchType::Arrow);
  bow->damagingPrefab = ArrowTemplate();
  bow->sceneObject()->SetActive(true);
  Frame();
  DamagingProjectile* loaded = bow->_curProjectile.get();
  ASSERT_NE(loaded, nullptr);
  const engine::Vec2 at{250, 640};
  Tap(at, 3);
  EXPECT_TRUE(loaded->_isThrown);
  EXPECT_EQ(loaded->transform()->parent(), nullptr);
  // The arrow flies along a curve, so what is checked is the curve's end point, not a velocity.
  EXPECT_NEAR(engine::Vec3::Distance(loaded->bezierCurve->_reachingPos, WallPointAt(at)), 0, 0.02f);
  EXPECT_FALSE(bow->_curProjectile);
  Tap(at, 1);  // released again before the reload: nothing to launch
  // The empty release still raises the shot event: two taps count as two shots although one arrow
  // flew.
  EXPECT_EQ(g_shots, 2);
  // Twelve frames are 0.2 s, enough for the 0.1 s reloads of both releases to come due. The second
  // must not leave another arrow beside the one already loaded.
  Frames(12);
  ASSERT_TRUE(bow->_curProjectile);
  EXPECT_EQ(bow->projectileSpawningPos->childCount(), 1) << "both reloads ran; one arrow in the bow";
}

TEST_F(FiredWeaponsTest, TheSlingshotShootsItsMarbleStraightAtTheAimedPoint) {
  SlingShotController* sling = Weapon<SlingShotController>(Enums::PunchType::Slingshot);
  sling->marblePrefab = BallTemplate("Marble");
  sling->sceneObject()->SetActive(true);
  Frame();
  CanonProjectile* marble = sling->_curProjectile.get();
  ASSERT_NE(marble, nullptr);
  const engine::Vec2 at{320, 700};
  Press(at);
  Frames(3);
  // The start point is taken before the release, since the marble is already moving by the time
  // the next frame ends.
  const engine::Vec3 from = marble->transform()->position();
  Release(at);
  Frame();
  EXPECT_TRUE(marble->_isThrown);
  ExpectSameDirection(marble->rb->velocity(), WallPointAt(at) - from, "marble velocity");
  // Speed equals forceAmount, 10 from BallTemplate, however far away the aimed point is.
  EXPECT_NEAR(marble->rb->velocity().Length(), marble->forceAmount, 0.01f);
}

}  // namespace
