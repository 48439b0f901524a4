// Action profiles and the small behaviours levels are made of, in the orders their users rely on.
#include "DamageFixture.h"

#include "core/EventManager.h"
#include "characters/AttractionForce.h"
#include "damage/BalloonProfile.h"
#include "damage/CollisionRigidBodyActivation.h"
#include "damage/GrassNailProfile.h"
#include "damage/Positioner.h"
#include "damage/RepositionTrigger.h"
#include "damage/ReusableBalloonPack.h"
#include "damage/TextureAnimate.h"
#include "damage/TransformingAction.h"
#include "damage/TriggerAction.h"
#include "damage/CounterAction.h"
#include "damage/CrossPromo.h"
#include "damage/DelayedAction.h"
#include "damage/EnableDelayedEvent.h"
#include "damage/ForceAction.h"
#include "damage/MiniEventInvoker.h"
#include "damage/MiniEventListener.h"
#include "damage/ParticleFollower.h"
#include "damage/ShapeFiller.h"
#include "damage/SlapFace.h"
#include "damage/TweenRotation.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/platform/OpenUrl.h"
#include "engine/render/Mesh.h"
#include "engine/spline/Spline.h"
#include "engine/tweens/Tweens.h"

namespace ragdoll_test {
namespace {

using namespace Torvik::Smackaroo::Scripts::Systems::ActionProfiles;
using namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions;
using namespace Torvik::Smackaroo::Scripts::Components;
using Torvik::Smackaroo::Scripts::Managers::EventManager;
using Torvik::Smackaroo::Scripts::Systems::Reusbales::ReusableBalloonPack;

// Adds nothing to DamageTest; it only gives these tests a suite name of their own. Where a test
// needs component start-up to see finished wiring, it creates the node switched off, sets the
// fields and then switches the node on.
class ActionProfilesTest : public DamageTest {};

TEST_F(ActionProfilesTest, ACounterRunsEachEntryOnceInTurnThenNothing) {
  SceneObject* o = SceneObject::Create("Counter");
  auto* counter = o->AddComponent<CounterAction>();
  std::vector<int> runs(3, 0), seenCounter;
  counter->counterActions.resize(3);
  // The index is captured by value because the loop variable has gone by the time the listeners
  // run; the two vectors are captured by reference and outlive the calls.
  for (int i = 0; i < 3; ++i)
    counter->counterActions[i].AddListener([&, i] {
      ++runs[i];
      // Reading curCounter from inside the callback is what shows the order: advancing first would
      // record 1, 2, 3 instead of 0, 1, 2.
      seenCounter.push_back(counter->curCounter);
    });
  // Four calls for three entries: the fourth finds curCounter at 3, past the last index, and must
  // neither run an entry nor move the count on.
  for (int i = 0; i < 4; ++i) counter->DoAction();
  EXPECT_EQ(runs, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(seenCounter, (std::vector<int>{0, 1, 2})) << "an entry runs before the count moves on";
  EXPECT_EQ(counter->curCounter, 3);
}

TEST_F(ActionProfilesTest, ADelayedActionSwitchesItsColliderOffAtOnceSoASecondContactMissesIt) {
  SceneObject* lever = Box("Lever", {0, 0, 0}, {1, 0.2f, 1});
  auto* delayed = lever->AddComponent<DelayedAction>();
  // The delay falls between the two checks below, at 0.2 s and at 0.35 s after the action.
  delayed->delay = 0.3f;
  int invoked = 0;
  delayed->actionEvent.AddListener([&] { ++invoked; });
  // a dealer dropping on the lever would do its action again on contact
  Dealer({0, 1, 0}, false, 0.15f, "Default");
  Step(1);

  delayed->DoAction();
  // Checked with no step in between: the collider has to be off while the action is still pending,
  // since the dealer is already falling towards the lever.
  EXPECT_FALSE(lever->GetComponent<Collider>()->enabled());
  EXPECT_EQ(invoked, 0);
  Seconds(0.2f);
  EXPECT_EQ(invoked, 0);
  Seconds(0.15f);
  EXPECT_EQ(invoked, 1);
  // Long enough for the dealer to drop the metre to the lever and for another 0.3 s delay to run
  // out, so a second trigger would show up in the count.
  Seconds(1.5f);
  EXPECT_EQ(invoked, 1) << "the falling dealer passed through";
}

// The threshold is inclusive, and isToDetectForceMultipleTimes decides whether hits after the
// first strong one still count. With speeds 4.99, 5, 5 and 9, three reach the threshold: one
// impact is raised in the single mode, three in the repeating mode.
TEST_F(ActionProfilesTest, ForceActionReactsFromExactlyTheThreshold) {
  struct Case {
    bool multiple;
    std::vector<float> speeds;
    int impacts;
  } cases[] = {
      {false, {4.99f, 5.0f, 5.0f, 9.0f}, 1},  // below does not count; the first at 5 does, once
      {true, {4.99f, 5.0f, 5.0f, 9.0f}, 3},
      {false, {2.0f}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.multiple ? "multiple" : "once");
    SceneObject* o = SceneObject::Create("Plate");
    auto* force = o->AddComponent<ForceAction>();
    // The speeds in the table are built around this default, so a changed default fails here first
    // instead of as a puzzling impact count.
    EXPECT_EQ(force->forceThreshold, 5);
    force->isToDetectForceMultipleTimes = c.multiple;
    // A fresh counter and a fresh plate for each case, so a used-up single impact cannot carry
    // over into the next one.
    int impacts = 0;
    force->onImpact.AddListener([&] { ++impacts; });
    for (float s : c.speeds) {
      Collision hit;
      // The vector (0.6, -0.8, 0) has length 1, so a speed of 5 gives (3, -4, 0) with length
      // exactly 5. Using two axes also shows that the whole length is compared and not one
      // component.
      hit.relativeVelocity = Vec3{0.6f, -0.8f, 0} * s;  // a unit direction times the speed
      // Called directly instead of through a simulated collision, because the solver could not be
      // relied on to deliver a speed of exactly 5.
      force->OnContactBegin(hit);
    }
    EXPECT_EQ(impacts, c.impacts);
  }
}

TEST_F(ActionProfilesTest, SlapFaceAlternatesAboutOnceASecondFromTheFirstFrame) {
  auto* controller = Resources::Load<AnimatorController>("Animations/SlapHand");
  ASSERT_NE(controller, nullptr);
  SceneObject* o = SceneObject::Create("Machine");
  // The node stays off until the players and the delay are set, because the first slap is expected
  // on the very first frame after it is switched on.
  o->SetActive(false);
  std::vector<AnimationPlayer*> players;
  for (const char* n : {"Left", "Right"}) {
    SceneObject* arm = SceneObject::Create(n, o->transform());
    SceneObject::Create("Swing", arm->transform());
    auto* p = arm->AddComponent<AnimationPlayer>();
    p->controller = controller;
    players.push_back(p);
  }
  auto* slap = o->AddComponent<SlapFace>();
  slap->anim = {players[0], players[1]};
  slap->delayBwSlaps = 1;
  o->SetActive(true);

  std::vector<std::pair<int, int>> slaps;  // (frame, player)
  std::vector<bool> was(2, false);
  // At one slap a second they fall near frames 1, 51, 101 and 151, which gives the four slaps
  // asked for below.
  for (int frame = 1; frame <= 200; ++frame) {  // 4 s of 0.02 s frames
    Step(1);
    for (int i = 0; i < 2; ++i) {
      AnimatorStateInfo s = players[i]->GetCurrentStateInfo(0);
      AnimatorStateInfo next = players[i]->GetNextStateInfo(0);
      // The next state counts too, so a slap is noticed when the transition into it begins and not
      // only once the blend has finished.
      const bool slapping = s.IsName("Slap") || next.IsName("Slap");
      // Only the change from not slapping to slapping is recorded; a slap that lasts many frames
      // is one entry.
      if (slapping && !was[i]) slaps.push_back({frame, i});
      was[i] = slapping;
    }
  }
  // An assertion, not an expectation: the lines below index into the list and must not run when it
  // is empty.
  ASSERT_GE(slaps.size(), 4u);
  EXPECT_EQ(slaps[0], (std::pair<int, int>{1, 0})) << "the first slap comes on the first frame";
  for (size_t k = 1; k < slaps.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(slaps[k].second, static_cast<int>(k % 2)) << "the players take turns";
    // Each gap is measured from the slap before, so small delays do not add up. The tolerance of
    // 0.1 s allows about 45 to 55 frames between slaps.
    EXPECT_NEAR((slaps[k].first - slaps[k - 1].first) * 0.02f, 1.0f, 0.1f) << "about a second apart";
  }
}

TEST_F(ActionProfilesTest, ParticleFollowerEmitsOneParticlePerFrameAlongTheLineForHalfASecond) {
  SceneObject* a = SceneObject::Create("A");
  SceneObject* b = SceneObject::Create("B");
  b->transform()->SetPosition({2, 0, 0});
  SceneObject* o = SceneObject::Create("Spark");
  o->SetActive(false);
  auto* ps = o->AddComponent<ParticleSystem>();
  // With no play on awake and a rate of zero the system emits nothing by itself, so the particles
  // counted below come from the follower.
  ps->playOnAwake = false;
  ps->rateOverTime = 0;
  // No speed, a 10 s lifetime and world space keep each particle where it was emitted and alive to
  // the end of the test. The particle count is therefore the number emitted so far.
  ps->startSpeed = 0;
  ps->startLifetime = 10;
  ps->simulationSpace = ParticleSimulationSpace::World;
  auto* follower = o->AddComponent<ParticleFollower>();
  follower->pointA = a->transform();
  follower->pointB = b->transform();
  o->SetActive(true);
  EXPECT_EQ(follower->lightningDuration, 0.5f);
  // The particle buffer is already sized to the system's maximum once the node is on, before a
  // frame has run.
  EXPECT_EQ(follower->particles.size(), static_cast<size_t>(ps->maxParticles));

  int frames = 0;
  // Stops before the frame that would reach half a second. With 0.02 s frames the last pass starts
  // at 0.46 s and ends at 0.48 s, hence 24 frames; the small margin keeps rounding in the summed
  // time from adding a 25th.
  while (follower->timeElapsed + Time::fixedDeltaTime < 0.5f - 1e-4f) {
    Step(1);
    ++frames;
    ASSERT_EQ(ps->particleCount(), frames) << "one particle per frame";
    const Particle& last = ps->particles().back();
    const Vec3 at = ps->ToWorld(last.position);
    // Point B is at x = 2, so after 0.24 s of the 0.5 s the newest particle should be at 2 x 0.24
    // / 0.5 = 0.96.
    EXPECT_NEAR(at.x, 2 * follower->timeElapsed / 0.5f, 1e-3f) << "where the spark has got to";
    EXPECT_NEAR(last.startSize, 0.1f, 1e-6f);
    EXPECT_EQ(last.startColor, Color::White());
    EXPECT_TRUE(ps->isEmitting());
  }
  EXPECT_EQ(frames, 24);
  Step(3);
  const int total = ps->particleCount();
  // Up to two more than the 24 above: whether the frames right at the half-second mark still emit
  // depends on rounding in the elapsed time, so the exact total is left open.
  EXPECT_LE(total, 26);
  EXPECT_FALSE(ps->isEmitting()) << "stopped after half a second";
  Step(10);
  EXPECT_EQ(ps->particleCount(), total) << "nothing more is emitted";
}

TEST_F(ActionProfilesTest, ShapeFillerKeepsTheTubeJustAheadOfTheFollower) {
  SceneObject* o = SceneObject::Create("Pipe");
  o->SetActive(false);
  auto* spline = o->AddComponent<Spline>();
  spline->points = {{0, 0, 0}, {10, 0, 0}};
  spline->smooth = false;
  SceneObject* ball = SceneObject::Create("Ball", o->transform());
  auto* follower = ball->AddComponent<SplineFollower>();
  follower->spline = spline;
  // The follower must not advance by itself; otherwise its own movement would add to what the
  // filler gives it and the percentages below would not match.
  follower->follow = false;
  SceneObject* tubeObj = SceneObject::Create("Tube", o->transform());
  tubeObj->AddComponent<MeshRenderer>();
  auto* tube = tubeObj->AddComponent<TubeMesh>();
  tube->spline = spline;
  tube->clipTo = 0;
  auto* filler = o->AddComponent<ShapeFiller>();
  filler->tubeToFill = tube;
  filler->follower = follower;
  filler->fillOffset = 0.5f;
  filler->fillingSpeed = 0.8f;  // a step of 0.4 x the frame time
  o->SetActive(true);

  // 0.5 x 0.8 x 0.02 s = 0.008 of the spline a frame. After 60 frames the follower is at 0.48 and
  // the tube ends at 0.488, so the end of the spline is not reached here.
  const double step = 0.5 * 0.8 * Time::fixedDeltaTime;
  for (int frame = 1; frame <= 60; ++frame) {
    Step(1);
    SCOPED_TRACE(frame);
    ASSERT_NEAR(follower->GetPercent(), frame * step, 1e-6);
    ASSERT_NEAR(tube->clipTo, follower->GetPercent() + step, 1e-6) << "the tube ends one step ahead";
    EXPECT_NEAR(ball->transform()->position().x, 10 * follower->GetPercent(), 1e-3f);
  }
  // the mesh shows exactly that range
  float maxX = -1;
  // The furthest vertex stands for the visible end of the tube, which should be near x = 4.88.
  // This catches a clip value that was changed without the mesh being rebuilt.
  for (Vec3 v : tube->mesh()->vertices) maxX = std::max(maxX, v.x);
  EXPECT_NEAR(maxX, 10 * tube->clipTo, 1e-3f);
}

TEST_F(ActionProfilesTest, APoppedBalloonIsSwitchedOffLastAndOthersAreNotReached) {
  SceneObject* balloon = Box("Balloon", {0, 1, 0}, {0.3f, 0.3f, 0.3f}, "Props");
  SceneObject* vfxObj = SceneObject::Create("Pop");
  auto* vfx = vfxObj->AddComponent<ParticleSystem>();
  vfx->playOnAwake = false;
  auto* pop = balloon->AddComponent<BalloonProfile>();
  pop->balloonPopVfx = vfx;
  auto* linked = balloon->AddComponent<HitAction>();
  // The linked action sits on the balloon's own node, so switching that node off before running it
  // would change what its listeners see.
  pop->action = linked;
  pop->triggerAnAction = true;
  bool activeDuringAction = false;
  // Samples the active flag in the middle of the pop; checking after DoAction could not tell which
  // came first.
  linked->actionEvent.AddListener([&] { activeDuringAction = balloon->activeSelf(); });
  Step(1);

  pop->DoAction();
  EXPECT_TRUE(activeDuringAction) << "the node goes off last";
  EXPECT_FALSE(balloon->activeSelf());
  EXPECT_TRUE(vfx->isPlaying());
  // The effect has a node of its own, created at the origin and not parented to the balloon. It
  // has to be moved to the balloon's place, and it goes on playing after the balloon is switched
  // off.
  EXPECT_EQ(vfxObj->transform()->position(), (Vec3{0, 1, 0}));
  // a dealer falling where the balloon was meets nothing there
  auto* probe = balloon->AddComponent<ActionProbe>();
  // The probe was added only after the pop, so the balloon's own action is not in its count.
  Dealer({0, 2, 0}, false, 0.15f, "Default");
  Seconds(1);
  EXPECT_EQ(probe->actions, 0);
}

TEST_F(ActionProfilesTest, MiniEventsRaiseInOrderAndReachOnlyTheirListener) {
  SceneObject* o = SceneObject::Create("Wiring");
  auto* invoker = o->AddComponent<MiniEventInvoker>();
  std::vector<int> heard;
  std::vector<MiniEventListener*> listeners;
  // Id 1 is left out on purpose: the invoker raises 0, 1 and 2 in turn, and the middle one must be
  // heard by nobody.
  for (int id : {0, 2}) {
    auto* l = o->AddComponent<MiniEventListener>();
    l->eventIdToRespond = id;
    l->onMiniEventListened.AddListener([&heard, id] { heard.push_back(id); });
    listeners.push_back(l);
  }
  for (int i = 0; i < 3; ++i) invoker->InvokeMiniEvent();
  EXPECT_EQ(heard, (std::vector<int>{0, 2}));
  EXPECT_EQ(invoker->_eventId, 3);
  listeners[0]->SetEnabled(false);  // disabled: no longer subscribed
  // Winds the invoker back so that it raises 0 again, the id of the listener just disabled.
  // Without this the next id would be 3, which nobody listens for, and the check would prove
  // nothing.
  invoker->_eventId = 0;
  invoker->InvokeMiniEvent();
  EXPECT_EQ(heard.size(), 2u);
}

// Switching the node off does not cancel a call already scheduled, and switching it on again does
// not replace it: two enablings give two calls.
TEST_F(ActionProfilesTest, EveryEnablingSchedulesOneMoreDelayedCall) {
  SceneObject* o = SceneObject::Create("Delayed");
  o->SetActive(false);
  auto* d = o->AddComponent<EnableDelayedEvent>();
  d->delay = 0.5f;
  int calls = 0;
  d->actionEvent.AddListener([&] { ++calls; });
  o->SetActive(true);
  o->SetActive(false);
  // No time passes between the switches, so both calls fall due together at 0.5 s, between the
  // checks at 0.3 s and 0.7 s.
  o->SetActive(true);
  Seconds(0.3f);
  EXPECT_EQ(calls, 0);
  Seconds(0.4f);
  EXPECT_EQ(calls, 2);
}

TEST_F(ActionProfilesTest, TweenRotationTurnsToEachEntryThenStops) {
  SceneObject* o = SceneObject::Create("Flag");
  auto* turn = o->AddComponent<TweenRotation>();
  turn->rotationFactor = {{0, 90, 0}, {0, 0, 45}};
  turn->rotationTime = 0.2f;
  turn->LocalRotateTransform();
  // Longer than the 0.2 s turn, so the tween has ended before the rotation is read.
  Seconds(0.3f);
  EXPECT_LT(Quat::Angle(o->transform()->localRotation(), Quat::Euler(0, 90, 0)), 0.01f);
  turn->LocalRotateTransform();
  Seconds(0.3f);
  // Entries are absolute local rotations and do not add up: after the second call the 90 degrees
  // about y are gone and only the 45 about z are left.
  EXPECT_LT(Quat::Angle(o->transform()->localRotation(), Quat::Euler(0, 0, 45)), 0.01f);
  turn->LocalRotateTransform();  // past the end
  Seconds(0.3f);
  EXPECT_LT(Quat::Angle(o->transform()->localRotation(), Quat::Euler(0, 0, 45)), 0.01f);
  EXPECT_EQ(turn->_index, 2);
}

TEST_F(ActionProfilesTest, CrossPromoOpensOnlyWebLinksAndLetsGoOfTheButtonWhenDisabled) {
  std::vector<std::string> opened;
  // Replaces the opener for the whole program, so links are collected here and no browser is
  // started.
  SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
  SceneObject* o = SceneObject::Create("Promo");
  auto* button = o->AddComponent<Button>();
  auto* promo = o->AddComponent<CrossPromo>();
  promo->myBtn = button;
  // The component was added before it had its button. Going off and on again lets it subscribe to
  // the button now assigned.
  promo->SetEnabled(false);
  promo->SetEnabled(true);  // the listener is added when enabled
  promo->promoLink = "https://play.example.com/store/apps/details?id=com.example.game";
  button->Press();
  LogCapture log;
  // Only the field changes, without another enabling, so the refusal below also shows that the
  // link is read when the button is pressed.
  promo->promoLink = "file:///etc/passwd";
  button->Press();
  EXPECT_EQ(log.Count(LogLevel::Warning, "OpenUrl: refused file:///etc/passwd"), 1);
  promo->SetEnabled(false);
  // A link of the accepted kind, so its absence from the list can only come from the listener
  // having been removed.
  promo->promoLink = "https://example.com/";
  button->Press();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://play.example.com/store/apps/details?id=com.example.game"}));
  // The opener holds a reference to a local vector, so it has to be put back before the test
  // returns.
  SetUrlOpener(nullptr);
}

TEST_F(ActionProfilesTest, TriggerVolumesReactOnlyToCharacters) {
  SceneObject* zone = Box("Zone", {0, 0.5f, 0}, {2, 1, 2});
  // As a trigger the zone reports what enters it without holding it up, which is why the stone can
  // end up below its top.
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  SceneObject* target = SceneObject::Create("Elsewhere");
  target->transform()->SetPosition({5, 3, 0});
  auto* move = zone->AddComponent<RepositionTrigger>();
  move->transferringPos = target->transform();
  auto* react = zone->AddComponent<TriggerAction>();
  int reactions = 0;
  react->onTriggerEntered.AddListener([&] { ++reactions; });
  SceneObject* puppet = Box("Puppet", {-0.5f, 2, 0}, {0.2f, 0.2f, 0.2f}, "Default");
  puppet->GetComponent<RigidBody>()->SetKinematic(false);
  // The tag is the difference that matters: both bodies fall into the same zone, but only this one
  // may cause a reaction. An assertion, because without the tag the rest would test nothing.
  ASSERT_TRUE(puppet->SetTag("Puppet"));
  SceneObject* stone = Box("Stone", {0.5f, 2, 0}, {0.2f, 0.2f, 0.2f}, "Default");
  stone->GetComponent<RigidBody>()->SetKinematic(false);
  Seconds(0.8f);
  EXPECT_EQ(reactions, 1);
  // It started at x = -0.5 and fell straight down, so only the move to the target at x = 5 can
  // bring it past 4.
  EXPECT_GT(puppet->transform()->position().x, 4) << "the character was moved to the target";
  EXPECT_LT(stone->transform()->position().y, 1) << "anything else falls through";
}

TEST_F(ActionProfilesTest, GrassNailsTurnAndTheItemGrowsOncePastItsLimit) {
  SceneObject* o = SceneObject::Create("Nails");
  auto* nails = o->AddComponent<GrassNailProfile>();
  SceneObject* first = SceneObject::Create("First", o->transform());
  SceneObject* item = SceneObject::Create("Item", o->transform());
  nails->firstNail = first->transform();
  nails->itemToScale = item->transform();
  nails->vectorOne = {0, 0, 60};
  nails->scaleIncrement = {0.5f, 0.5f, 0.5f};
  nails->maxScale = 2;
  nails->FirstHit();
  Seconds(0.3f);
  EXPECT_LT(Quat::Angle(first->transform()->localRotation(), Quat::Euler(0, 0, 60)), 0.01f);
  // The limit is compared with the scale before growing, so one step may pass it. At 1.5 the item
  // grows to 2.0; at exactly 2.0 it still grows, to 2.5; at 2.5 it is over the limit of 2 and
  // stays.
  struct Case {
    float x;
    float after;
  } cases[] = {{1.5f, 2.0f}, {2.0f, 2.5f}, {2.5f, 2.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    item->transform()->SetLocalScale({c.x, c.x, c.x});
    nails->ScaleItem();
    EXPECT_FLOAT_EQ(item->transform()->localScale().x, c.after);
  }
}

TEST_F(ActionProfilesTest, RecyclingTheBalloonPackBringsItBackWhereItWasAndStopsItsTween) {
  SceneObject* o = SceneObject::Create("LootBox");
  o->SetActive(false);
  SceneObject* pack = SceneObject::Create("Balloons", o->transform());
  pack->transform()->SetLocalPosition({0, 1, 0});
  auto* recycle = o->AddComponent<ReusableBalloonPack>();
  recycle->balloonPack = pack->transform();
  // Switched on only after the pack has its local position, so (0, 1, 0) is the place it has to
  // come back to.
  o->SetActive(true);
  Tweens::LocalMoveY(pack->transform(), 8, 2);  // the balloons fly off with the box opened
  Seconds(0.5f);
  // Hidden while its 2 s tween is still under way, so recycling has to show the pack, move it back
  // and end the tween.
  pack->SetActive(false);
  recycle->RecycleMe();
  EXPECT_TRUE(pack->activeSelf());
  // A tween left running would carry the pack upwards again in this time; checking straight after
  // RecycleMe would miss that.
  Seconds(0.5f);
  EXPECT_EQ(pack->transform()->localPosition(), (Vec3{0, 1, 0}));
}

TEST_F(ActionProfilesTest, SmallBehavioursDoWhatTheirLevelsWireThemFor) {
  Ground();
  {
    SCOPED_TRACE("a body that rests until first touched");
    SceneObject* shelf = Box("Shelf", {0, 1, 0}, {0.5f, 0.1f, 0.5f});
    auto* act = shelf->AddComponent<CollisionRigidBodyActivation>();
    Dealer({0, 1.6f, 0}, false, 0.1f, "Default");
    // After one frame the dealer has hardly begun to fall, so the shelf must still be at rest; the
    // later check then shows that the contact freed it.
    Step(1);
    EXPECT_TRUE(act->_rigidbody->isKinematic);
    Seconds(0.6f);
    EXPECT_FALSE(act->_rigidbody->isKinematic);
    EXPECT_TRUE(act->_isAlreadyActed);
  }
  {
    SCOPED_TRACE("steps through placements, then stays");
    SceneObject* pivot = SceneObject::Create("Door");
    auto* steps = pivot->AddComponent<TransformingAction>();
    steps->transformingPivot = pivot->transform();
    for (float x : {1.0f, 2.0f}) {
      SceneObject* at = SceneObject::Create("Stop");
      at->transform()->SetPositionAndRotation({x, 0, 0}, Quat::Euler(0, 90 * x, 0));
      steps->movingPositions.emplace_back(at->transform());
    }
    // One call more than there are placements: the third leaves the pivot at x = 2, turned by 180
    // degrees.
    for (float x : {1.0f, 2.0f, 2.0f}) {
      steps->TransformTheObject();
      EXPECT_NEAR(pivot->transform()->position().x, x, 1e-5f);
    }
    EXPECT_LT(Quat::Angle(pivot->transform()->rotation(), Quat::Euler(0, 180, 0)), 0.01f);
  }
  {
    SCOPED_TRACE("keeps its place next to a target");
    SceneObject* target = SceneObject::Create("Target");
    SceneObject* tag = SceneObject::Create("Tag");
    auto* pos = tag->AddComponent<Positioner>();
    pos->targetPoint = target->transform();
    pos->offsetVector = {0, 2, 0};
    // Moved after the wiring, so the tag has to follow the target's current position: (3, 0, 1)
    // plus (0, 2, 0).
    target->transform()->SetPosition({3, 0, 1});
    Step(1);
    EXPECT_EQ(tag->transform()->position(), (Vec3{3, 2, 1}));
  }
  {
    SCOPED_TRACE("a scrolling texture on its renderer only");
    auto* shared = Resources::Load<Material>("Materials/Default");
    ASSERT_NE(shared, nullptr);
    SceneObject* belt = SceneObject::Create("Belt");
    auto* r = belt->AddComponent<MeshRenderer>();
    r->SetSharedMaterials({Ref<Material>(shared)});
    auto* scroll = belt->AddComponent<TextureAnimate>();
    scroll->myRenderer = r;
    scroll->speedX = 1;
    scroll->speedY = 0.5f;
    Seconds(1);
    // One second at speed 1 gives an offset of 1. The tolerance covers a frame more or less, 0.02
    // here and 0.01 for the half-speed axis.
    EXPECT_NEAR(r->materials()[0]->mainTextureOffset().x, 1, 0.03f);
    EXPECT_NEAR(r->materials()[0]->mainTextureOffset().y, 0.5f, 0.02f);
    // Other renderers may use the same material, so the scrolling must act on this renderer's own
    // copy.
    EXPECT_EQ(shared->mainTextureOffset(), (Vec2{0, 0})) << "the shared material stands still";
  }
}

TEST_F(ActionProfilesTest, OnlyCharactersThatAreDownArePulledTowardsTheAttractor) {
  Ground();
  AlienProfile* down = SpawnAlien({-1, 0, 0});
  AlienProfile* standing = SpawnAlien({1, 0, 0});
  SceneObject* magnet = SceneObject::Create("Magnet");
  magnet->transform()->SetPosition({0, 1, 6});
  auto* pull = magnet->AddComponent<AttractionForce>();
  // Both characters are in the list, so whether one is down is all that decides who is pulled.
  pull->aliens = {down, standing};
  Step(2);
  // A hit without direction takes the character down without pushing it, so its later movement
  // towards +z comes from the attractor.
  Part(down, "Hips")->Hit({0, 0, 0});
  const Vec3 standingAt = Part(standing, "Hips")->transform()->position();
  const float downZ = Part(down, "Hips")->transform()->position().z;
  Seconds(0.5f);
  EXPECT_GT(Part(down, "Hips")->transform()->position().z, downZ + 0.2f);
  EXPECT_LT(Vec3::Distance(Part(standing, "Hips")->transform()->position(), standingAt), 0.05f);
}

}  // namespace
}  // namespace ragdoll_test
