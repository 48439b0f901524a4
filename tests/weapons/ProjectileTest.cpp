// The projectiles: what each does with a contact, in order, what stays and what goes.
#include "ProjectileFixture.h"

namespace projectile_test {
namespace {

using Enums::GameState;

TEST_F(ProjectileTest, ASingleTargetCannonBallHitsOnlyTheFirstCharacterItTouches) {
  for (bool single : {true, false}) {
    SCOPED_TRACE(single ? "checkForSingle" : "normal ball");
    // Running the fixture's own teardown and setup again gives each case a fresh world within one
    // test. Pointers from the case before must not be used after this; the later tests with loops
    // do the same.
    TearDown();
    SetUp();
    Ground();
    AlienProfile* first = SpawnAlien({0, 0, 0});
    AlienProfile* second = SpawnAlien({1.2f, 0, 0});
    Step();
    // launched away from them: only the contacts written here reach it
    CanonProjectile* ball = Ball({0, 1.2f, -6}, single);
    ball->ForceInTheDirectionOf({0, 0, -1});
    // The contact is handed straight to the handler instead of waiting for physics, so the test
    // decides the order, the part touched and the point.
    ball->OnContactBegin(Touch(Part(first, "Spine"), {0, 1.2f, 0}));
    EXPECT_TRUE(Playing("HitPerson"));
    // well after the 0.2 s window: a single-target ball never hits again
    Seconds(0.5f);
    ball->OnContactBegin(Touch(Part(second, "Spine"), {1.2f, 1.2f, 0}));
    Step();
    // Down is read after a Step, not straight after the contacts.
    EXPECT_TRUE(Down(first));
    EXPECT_EQ(Down(second), !single);
    EXPECT_TRUE(ball->_hasHit == single);
    // the normal ball marks each hit point; the single-target one only hits
    EXPECT_EQ(points.Count(true), single ? 0 : 2);
  }
}

TEST_F(ProjectileTest, AnArrowThatTouchedTheGroundCanNoLongerDamageAndReportsTheGroundOnce) {
  BoxCollider* ground = Ground();
  AlienProfile* alien = SpawnAlien({0, 0, 0});
  Step();
  // The second argument of Arrow says whether the arrow pins itself. This one does not, so it
  // stays a free body after the ground contact.
  DamagingProjectile* arrow = Arrow({0, 1, -3}, false);
  arrow->SetTarget({0, 1, 0}, {0, 0, 3});
  arrow->OnContactBegin(Touch(ground->sceneObject(), {0, 0, -1}, {0, 1, 0}));
  arrow->OnContactBegin(Touch(ground->sceneObject(), {0, 0, -0.8f}, {0, 1, 0}));
  EXPECT_EQ(points.Count(false), 1) << "the ground is reported once";
  EXPECT_FALSE(arrow->_canDamage);
  // A direct touch on a body part, which would take the character down if the ground contact had
  // not cleared _canDamage.
  arrow->OnContactBegin(Touch(Part(alien, "Spine"), {0, 1, 0}));
  Step();
  EXPECT_FALSE(Down(alien));
  EXPECT_FALSE(arrow->_hitEnemy);
  EXPECT_TRUE(engine::IsInvoking(arrow, "Destruction")) << "it still shrinks away in time";
  // not pinned: it falls on along its launch direction
  EXPECT_TRUE(arrow->rb->useGravity);
  EXPECT_NEAR(arrow->rb->velocity().z, 12, 0.5f);
}

// The arc marble shares the arrow's contact steps but reports every ground contact and then
// simply rolls on: no pinning, no change to its flight.
TEST_F(ProjectileTest, AnArcMarbleReportsEveryGroundContactAndRollsOnUnpinned) {
  BoxCollider* ground = Ground();
  AlienProfile* alien = SpawnAlien({0, 0, 0});
  Step();
  DamagingMarbleProjectile* marble = ArcMarble();
  marble->SetTarget({0, 1, 0});
  // Gives the body a speed of its own, apart from the arc that SetTarget started.
  marble->rb->SetVelocity({0, 0, 4});
  marble->OnContactBegin(Touch(ground->sceneObject(), {0, 0, -1}, {0, 1, 0}));
  marble->OnContactBegin(Touch(ground->sceneObject(), {0, 0, -0.8f}, {0, 1, 0}));
  EXPECT_EQ(points.Count(false), 2) << "each ground contact is reported";
  EXPECT_FALSE(marble->canDamage);
  // The ground contact ends the movement along the curve, and from then on physics alone moves the
  // marble.
  EXPECT_FALSE(marble->bezierCurve->_toMove);
  marble->OnContactBegin(Touch(Part(alien, "Spine"), {0, 1, 0}));
  Step();
  EXPECT_FALSE(Down(alien));
  EXPECT_FALSE(marble->_hitEnemy);
  // No parent, a body that is not kinematic and a collider left on together show that the marble
  // was not pinned, neither by the ground nor by the character it touched afterwards.
  EXPECT_EQ(marble->transform()->parent(), nullptr);
  EXPECT_FALSE(marble->rb->isKinematic);
  EXPECT_TRUE(marble->myCollider->enabled());
  EXPECT_TRUE(engine::IsInvoking(marble, "Destruction"));
}

TEST_F(ProjectileTest, ASingleTargetArrowCanHitAgainOnceItsWindowHasPassed) {
  Ground();
  AlienProfile* a = SpawnAlien({0, 0, 0});
  AlienProfile* b = SpawnAlien({1.2f, 0, 0});
  AlienProfile* c = SpawnAlien({2.4f, 0, 0});
  Step();
  DamagingProjectile* arrow = Arrow({0, 1, -3}, false);
  arrow->checkForSingle = true;
  arrow->SetTarget({0, 1, 0}, {0, 0, 1});
  // The contacts with a and b follow each other with no time between them, so b falls inside the
  // 0.2 s window. c is touched 0.3 s later, outside it. Unlike the single-target cannon ball, the
  // arrow is not spent by its first hit.
  arrow->OnContactBegin(Touch(Part(a, "Spine"), {0, 1, 0}));
  arrow->OnContactBegin(Touch(Part(b, "Spine"), {1.2f, 1, 0}));
  Seconds(0.3f);
  arrow->OnContactBegin(Touch(Part(c, "Spine"), {2.4f, 1, 0}));
  Step();
  EXPECT_TRUE(Down(a));
  EXPECT_FALSE(Down(b)) << "within 0.2 s of the first hit";
  EXPECT_TRUE(Down(c)) << "after the window";
}

// Every projectile, by contact and by trigger: a node's action runs unless it is on AimLayer.
TEST_F(ProjectileTest, ProjectilesNeverDoTheActionOfANodeOnTheAimLayer) {
  // Four kinds, two layers and two ways of touching make 16 cases. Nothing is launched in them, so
  // the node's action must not depend on a launch.
  enum Kind { kBall, kArrow, kMarble, kKnife };
  for (Kind kind : {kBall, kArrow, kMarble, kKnife}) {
    for (const char* layer : {"AimLayer", "Default"}) {
      for (bool trigger : {false, true}) {
        SCOPED_TRACE(std::string("kind ") + std::to_string(kind) + " " + layer + (trigger ? " trigger" : " contact"));
        TearDown();
        SetUp();
        SceneObject* node = Node("Lever", {0, 1, 0}, layer);
        auto* probe = node->AddComponent<ActionProbe>();
        // Held as the base type, because the contact and trigger handlers can be called through
        // it. ResolveHit belongs to the knife, so the cast below is made just for that kind.
        Component* projectile = nullptr;
        switch (kind) {
          case kBall: projectile = Ball(); break;
          case kArrow: projectile = Arrow(); break;
          case kMarble: projectile = ArcMarble(); break;
          case kKnife: projectile = Knife(); break;
        }
        if (trigger)
          projectile->OnTriggerBegin(node->GetComponent<Collider>());
        else if (kind == kKnife)
          static_cast<KnifeProjectile*>(projectile)->ResolveHit(node->GetComponent<Collider>(), {0, 1, 0}, {0, 0, -1});
        else
          projectile->OnContactBegin(Touch(node, {0, 1, -0.5f}));
        // the cannon ball's trigger reacts to pushable props only
        const int expected = std::string(layer) == "AimLayer" || (kind == kBall && trigger) ? 0 : 1;
        // Nine of the 16 cases expect no action: the eight on AimLayer and the cannon ball's
        // trigger on Default. The other seven expect exactly one, so an action done twice fails
        // too.
        EXPECT_EQ(probe->actions, expected);
      }
    }
  }
}

TEST_F(ProjectileTest, ArcHeightGrowsFromHalfAUnitToOneAndAHalfWithTheDistance) {
  struct Case {
    float distance, centreAboveMidpoint;
  };
  // The height is 0.5 plus the distance divided by maxDistanceForNormalization, with that share
  // capped at 1. For example 2.5 / 10 gives 0.75, and 25 / 10 is cut to 1 and gives 1.5.
  for (Case c : {Case{0, 0.5f}, Case{2.5f, 0.75f}, Case{5, 1.0f}, Case{10, 1.5f}, Case{25, 1.5f}}) {
    SCOPED_TRACE(c.distance);
    SceneObject* o = SceneObject::Create("Mover");
    o->transform()->SetPosition({1, 2, 3});
    auto* arc = o->AddComponent<BezierCurve>();
    arc->maxDistanceForNormalization = 10;
    // A speed of 2 covers the whole path in 0.5 s, which is why 0.25 s is half way.
    arc->lerpSpeed = 2;
    const Vec3 end{1, 2, 3 + c.distance};
    arc->CalculateBezier(end);
    // Start and end both lie at y 2, so subtracting 2 leaves the height above the midpoint.
    EXPECT_NEAR(arc->bezierCenter.y - 2, c.centreAboveMidpoint, 1e-4f);
    EXPECT_NEAR(arc->bezierCenter.z, 3 + c.distance / 2, 1e-4f);
    Seconds(0.25f);  // half way: the path's midpoint lies half the control point's height up
    // Half way along a quadratic curve the control point has a weight of one half. For a distance
    // of 5, a control point 1.0 up puts the mover 0.5 up.
    EXPECT_NEAR(o->transform()->position().y - 2, c.centreAboveMidpoint / 2, 0.05f);
    // 0.75 s in all is longer than the 0.5 s flight, so this also checks that the mover stops at
    // the end point and does not overshoot.
    Seconds(0.5f);
    EXPECT_NEAR(Vec3::Distance(o->transform()->position(), end), 0, 1e-3f);
    Destroy(o);
  }
}

TEST_F(ProjectileTest, AnArrowFliesItsArcIntoABodyPartAndRidesAlongWithIt) {
  for (bool sling : {false, true}) {
    SCOPED_TRACE(sling ? "useForSling" : "pinning arrow");
    TearDown();
    SetUp();
    Ground();
    AlienProfile* alien = SpawnAlien({0, 0, 0});
    Step(2);
    ReceiverRagdoll* spine = Part(alien, "Spine");
    // 0.12 in front of the spine's centre, on the side the arrow comes from.
    const Vec3 aim = spine->transform()->position() + Vec3{0, 0, -0.12f};
    DamagingProjectile* arrow = Arrow({0.4f, 1.1f, -4});
    arrow->useForSling = sling;
    arrow->SetTarget(aim, aim - arrow->transform()->position());
    // A Ref turns false once its object is destroyed, so it can still be asked after the arrow may
    // be gone, when the raw pointer may not be used.
    Ref<DamagingProjectile> kept = arrow;
    // Here the physics has to bring about the hit. The limit of 100 steps lets an arrow that
    // misses fail at the assertion below instead of looping for ever.
    for (int i = 0; i < 100 && !Down(alien); ++i) Step();
    ASSERT_TRUE(Down(alien)) << "the arrow reached the character";
    EXPECT_TRUE(arrow->_hitEnemy);
    // Pinning into a character cancels the pending Destruction, while the sling arrow does not pin
    // and keeps it.
    EXPECT_EQ(engine::IsInvoking(arrow, "Destruction"), sling) << "only a pinned arrow outlives its lifetime";
    if (!sling) {
      ASSERT_NE(arrow->transform()->parent(), nullptr);
      Transform* part = arrow->transform()->parent();
      EXPECT_NE(part->GetComponent<ReceiverRagdoll>(), nullptr) << "pinned into a body part";
      // The arrow's place in the body part's own space. If it rides along, turning this point back
      // into world space after the fall gives the arrow's position again.
      const Vec3 local = part->InverseTransformPoint(arrow->transform()->position());
      Seconds(1.5f);  // the character falls
      EXPECT_NEAR(Vec3::Distance(part->TransformPoint(local), arrow->transform()->position()), 0, 1e-3f);
    }
    LevelEvent();
    Step();
    EXPECT_EQ(static_cast<bool>(kept), !sling) << "a sling arrow goes with the level events even after a hit";
  }
}

TEST_F(ProjectileTest, AKnifeStuckInABodyPartFollowsItAndStaysThroughLevelEvents) {
  Ground();
  AlienProfile* alien = SpawnAlien({0, 0, 0});
  Step(2);
  ReceiverRagdoll* head = Part(alien, "Head");
  Collider* col = head->GetComponent<Collider>();
  const Vec3 aim = head->transform()->position() + Vec3{0, 0, -0.1f};
  KnifeProjectile* knife = Knife({0.3f, 1.2f, -3});
  // The collider tells the knife which body part to follow, and the last argument is the direction
  // in which the struck surface faces, back towards the thrower.
  knife->ThrowAtTarget(aim, col, {0, 0, -1});
  EXPECT_TRUE(knife->_flying);
  for (int i = 0; i < 40 && knife->_flying; ++i) Step();
  ASSERT_FALSE(knife->_flying);
  EXPECT_TRUE(Down(alien));
  EXPECT_TRUE(knife->_hitEnemy);
  ASSERT_EQ(knife->transform()->parent(), head->transform());
  EXPECT_EQ(knife->knifeRotationalPivot->transform()->localRotation(), Quat::Identity()) << "the blade stops spinning";
  const Vec3 local = head->transform()->InverseTransformPoint(knife->transform()->position());
  Ref<KnifeProjectile> kept = knife;
  // Three different states are sent, because a level event removes launched projectiles whatever
  // its state; the knife in the body part must outlast them all.
  for (GameState s : {GameState::LevelDone, GameState::LevelComplete, GameState::LevelStart})
    Managers::GameEvents::GameActionEvent.Send(s);
  Seconds(1.5f);
  ASSERT_TRUE(kept);
  EXPECT_NEAR(Vec3::Distance(head->transform()->TransformPoint(local), knife->transform()->position()), 0, 1e-3f);
  // With no Destruction pending, the knife is not on a timer either and stays for as long as the
  // body part does.
  EXPECT_FALSE(engine::IsInvoking(knife, "Destruction"));
}

TEST_F(ProjectileTest, AKnifeThrownAtAMovingBodyPartLandsOnTheSameSpotOfIt) {
  SceneObject* target = Node("Target", {0, 1, 0});
  KnifeProjectile* knife = Knife({0, 1, -4}, 10);
  // The aim point is 0.5 in front of the target's centre. The knife must keep this offset and not
  // the world point: when the centre moves to (1, 1.5, 0), it has to land at (1, 1.5, -0.5).
  knife->ThrowAtTarget({0, 1, -0.5f}, target->GetComponent<Collider>(), {0, 0, -1});
  Step(5);
  target->transform()->SetPosition({1, 1.5f, 0});  // moved away while the knife flies
  for (int i = 0; i < 60 && knife->_flying; ++i) Step();
  EXPECT_NEAR(Vec3::Distance(knife->transform()->position(), {1, 1.5f, -0.5f}), 0, 1e-3f);
  EXPECT_EQ(knife->transform()->parent(), target->transform());
}

TEST_F(ProjectileTest, AKnifeWithoutATargetFliesItsDistanceThenShrinksAway) {
  KnifeProjectile* knife = Knife({0, 1, 0}, 20, 5);
  Ref<KnifeProjectile> kept = knife;
  knife->ThrowWithoutTarget({0, 0, 1}, 40);
  float farthest = 0;
  int frames = 0;
  for (; kept && frames < 200; ++frames) {
    // Read before each Step, because that Step may remove the knife and its position with it.
    farthest = std::max(farthest, kept->transform()->position().z);
    Step();
  }
  EXPECT_FALSE(kept) << "removed";
  // The knife starts at z 0, so the largest z is the distance flown. It must reach the full 40 and
  // not pass it while shrinking.
  EXPECT_NEAR(farthest, 40, 1e-3f);
  // 40 units at 20 per second, then 0.25 s of shrinking
  EXPECT_NEAR(frames * Time::fixedDeltaTime, 2.25f, 0.1f);
}

// What a level event (any GameActionEvent) leaves: loaded projectiles and those that struck a
// character and stay in it; everything else that was launched goes (the cannon ball and an
// arrow that does not pin itself even after a hit).
TEST_F(ProjectileTest, NoLaunchedProjectileOutlivesItsLevelUnlessItStruckACharacter) {
  enum Kind { kBall, kArrow, kPinningArrow, kMarble, kKnife };
  struct Case {
    Kind kind;
    bool launched, hitCharacter, stays;
  };
  // Columns: kind, launched, hit a character, stays after the event. Loaded projectiles stay. Of
  // those launched, the pinning arrow, the marble and the knife stay if they hit a character; the
  // ball and the plain arrow go either way.
  const Case cases[] = {
      {kBall, false, false, true},   {kBall, true, false, false},   {kBall, true, true, false},
      {kArrow, false, false, true},  {kArrow, true, false, false},  {kArrow, true, true, false},
      {kPinningArrow, true, false, false}, {kPinningArrow, true, true, true},
      {kMarble, false, false, true}, {kMarble, true, false, false}, {kMarble, true, true, true},
      {kKnife, false, false, true},  {kKnife, true, false, false},  {kKnife, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << (c.launched ? " launched" : " loaded")
                                      << (c.hitCharacter ? " hit" : ""));
    TearDown();
    SetUp();
    Ground();
    AlienProfile* alien = SpawnAlien({0, 0, 0});
    Step();
    Collision touch = Touch(Part(alien, "Spine"), {0, 1.2f, 0});
    Component* p = nullptr;
    // Each kind has its own launch method, and a loaded case skips it. That call is the sole
    // difference between the loaded and the launched rows that hit nothing.
    switch (c.kind) {
      case kBall: {
        auto* b = Ball();
        if (c.launched) b->AddForceInTheForwardDirection();
        p = b;
        break;
      }
      case kArrow:
      case kPinningArrow: {
        auto* a = Arrow({0, 1, -3}, c.kind == kPinningArrow);
        if (c.launched) a->SetTarget({0, 1.2f, 0}, {0, 0, 1});
        p = a;
        break;
      }
      case kMarble: {
        auto* m = ArcMarble();
        if (c.launched) m->SetTarget({0, 1.2f, 0});
        p = m;
        break;
      }
      case kKnife: {
        auto* k = Knife();
        if (c.launched) k->ThrowWithoutTarget({0, 0, 1}, 40);
        p = k;
        break;
      }
    }
    if (c.hitCharacter) {
      if (c.kind == kKnife)
        static_cast<KnifeProjectile*>(p)->ResolveHit(touch.collider, touch.contact.point, {0, 0, -1});
      else
        p->OnContactBegin(touch);
      // Without this check, a touch that did nothing would make a row count as a hit when it was
      // not one.
      ASSERT_TRUE(Down(alien));
    }
    Ref<Component> kept = p;
    // A Step before the event lets the effects of the hit settle, and the one after it lets a
    // removal take place before the Ref is read.
    Step();
    LevelEvent();
    Step();
    EXPECT_EQ(static_cast<bool>(kept), c.stays);
  }
}

// An arrow that does not pin itself (one that falls on, a sling's) bounces off a character it
// hits and shrinks away when its lifetime ends, like one that missed.
TEST_F(ProjectileTest, AnArrowThatDoesNotPinItselfShrinksAwayInItsTimeAfterAHit) {
  struct Case {
    const char* name;
    bool stick, sling;
  };
  // The sling arrow is made with pinning switched on, so the second case also shows that the sling
  // setting wins over it.
  for (const Case& c : {Case{"falling arrow", false, false}, Case{"sling arrow", true, true}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Ground();
    AlienProfile* alien = SpawnAlien({0, 0, 0});
    Step();
    DamagingProjectile* arrow = Arrow({0, 1.2f, -3}, c.stick, c.sling);
    arrow->SetTarget({0, 1.2f, 0}, {0, 0, 3});
    arrow->OnContactBegin(Touch(Part(alien, "Spine"), {0, 1.2f, 0}));
    ASSERT_TRUE(Down(alien));
    EXPECT_TRUE(arrow->_hitEnemy);
    EXPECT_EQ(arrow->transform()->parent(), nullptr) << "not pinned";
    Ref<DamagingProjectile> kept = arrow;
    // 2.5 s is still within the 3 s lifetime. The further second brings the total to 3.5 s, past
    // the 3.25 s at which the shrinking is over.
    Seconds(2.5f);
    EXPECT_TRUE(kept) << "its lifetime is 3 s";
    Seconds(1.0f);  // past 3 s and the 0.25 s shrink
    EXPECT_FALSE(kept);
  }
}

// A knife, arrow or arc marble that strikes a prop or a breakable vanishes into it: it is
// removed, not left behind switched off (nothing would ever remove it then).
TEST_F(ProjectileTest, AProjectileThatStrikesAPropOrABreakableIsRemoved) {
  enum Kind { kArrow, kMarble, kKnife };
  for (Kind kind : {kArrow, kMarble, kKnife}) {
    for (bool prop : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "kind " << kind << (prop ? " prop" : " breakable"));
      TearDown();
      SetUp();
      SceneObject* thing = Node("Thing", {0, 1, 0});
      // One of the two probes is null in each case, and the check on the count below must pick the
      // one that exists.
      PropProbe* pushed = prop ? thing->AddComponent<PropProbe>() : nullptr;
      BreakableProbe* broken = prop ? nullptr : thing->AddComponent<BreakableProbe>();
      Component* p = nullptr;
      if (kind == kArrow) {
        auto* a = Arrow();
        a->SetTarget({0, 1, 0}, {0, 0, 1});
        a->OnContactBegin(Touch(thing, {0, 1, -0.5f}));
        p = a;
      } else if (kind == kMarble) {
        auto* m = ArcMarble();
        m->SetTarget({0, 1, 0});
        m->OnContactBegin(Touch(thing, {0, 1, -0.5f}));
        p = m;
      } else {
        auto* k = Knife();
        k->ThrowAtTarget({0, 1, -0.5f}, thing->GetComponent<Collider>(), {0, 0, -1});
        // The hit is resolved by hand straight after the throw, so the knife's flight plays no
        // part in the result.
        k->ResolveHit(thing->GetComponent<Collider>(), {0, 1, -0.5f}, {0, 0, -1});
        p = k;
      }
      // Removal comes in two stages: the object is switched off within the contact and destroyed
      // by the next Step. That is why it can still be read here, and why the Ref is taken before
      // that Step.
      EXPECT_FALSE(p->sceneObject()->activeSelf()) << "gone from sight at once";
      EXPECT_EQ(prop ? pushed->pushes : broken->breaks, 1);
      Ref<Component> kept = p;
      Step();
      EXPECT_FALSE(kept);
    }
  }
}

TEST_F(ProjectileTest, TheBoundaryRemovesArrowsAndKnivesAndAStickingArrowPinsElsewhere) {
  // The third argument is the layer, and its spelling has to match the one the projectiles look
  // for, or the wall counts as an ordinary obstacle.
  SceneObject* wall = Node("Wall", {0, 1, 5}, "Boundry");
  DamagingProjectile* arrow = Arrow();
  arrow->SetTarget({0, 1, 5}, {0, 0, 1});
  arrow->OnContactBegin(Touch(wall, {0, 1, 4.5f}));
  KnifeProjectile* knife = Knife();
  // This knife was never thrown, so the boundary removes it on the hit alone.
  knife->ResolveHit(wall->GetComponent<Collider>(), {0, 1, 4.5f}, {0, 0, -1});
  SceneObject* crate = Node("Crate", {2, 1, 5});
  DamagingProjectile* pinned = Arrow();
  pinned->SetTarget({2, 1, 5}, {0, 0, 1});
  pinned->OnContactBegin(Touch(crate, {2, 1, 4.5f}, {0, 0, -1}));
  // The Refs are taken before the Step, while all three objects still exist.
  Ref<Component> a = arrow, k = knife, p = pinned;
  Step();
  EXPECT_FALSE(a);
  EXPECT_FALSE(k);
  ASSERT_TRUE(p);
  EXPECT_EQ(pinned->transform()->parent(), crate->transform());
  // With the collider off and the body kinematic, physics can neither push the arrow out of the
  // crate nor let it drop, and its parent alone moves it.
  EXPECT_FALSE(pinned->myCollider->enabled());
  EXPECT_TRUE(pinned->rb->isKinematic);
  EXPECT_NEAR(Vec3::Distance(pinned->transform()->position(), {2, 1, 4.5f}), 0, 1e-4f);
  ExpectNear(pinned->transform()->forward(), {0, 0, 1});
  // Unlike an arrow pinned in a character, which has its Destruction cancelled, this one keeps its
  // timer.
  EXPECT_TRUE(engine::IsInvoking(pinned, "Destruction")) << "an arrow in a crate still shrinks away";
}

}  // namespace
}  // namespace projectile_test
