// Bystanders glancing at take-downs, look-at IK on the head, and the animation relays.
#include "characters/AnimationEvent.h"
#include "characters/AnimationEventTrigger.h"
#include "characters/AnimationStarter.h"
#include "characters/HeadRotator.h"
#include "characters/LookTowards.h"
#include "tests/characters/RagdollFixture.h"

namespace ragdoll_test {
namespace {

using Torvik::Smackaroo::Scripts::Components::AnimationEvent;
using Torvik::Smackaroo::Scripts::Components::AnimationEventTrigger;
using Torvik::Smackaroo::Scripts::Components::AnimationStarter;
using Torvik::Smackaroo::Scripts::Components::HeadRotator;
using Torvik::Smackaroo::Scripts::Components::LookTowards;

using LookTest = RagdollTest;

// Measures, in degrees, how far a node's forward axis is from a wanted direction, and steps the
// world to chosen moments so that timed head turns can be checked against it. The glance tests
// send HitReceive by hand with a bare object as the fallen one, so they need no ragdoll. The head
// tests spawn the real character and watch a look-at weight that rises and fades over time. In
// both, the rig is built first, a step runs, and only then comes the event or call under test.
float AngleTo(Transform* t, Vec3 dir) {
  // Rounding can leave the dot product of two unit vectors just outside -1..1, where acos gives
  // NaN and every comparison fails, hence the clamp. 57.2958 turns radians into degrees.
  return std::acos(std::clamp(Vec3::Dot(t->forward(), dir.Normalized()), -1.0f, 1.0f)) * 57.2958f;
}

TEST_F(LookTest, ABystanderGlancesAtEachTakeDownAndTurnsBack) {
  SceneObject* bystander = SceneObject::Create("Bystander");
  auto* anim = bystander->AddComponent<AnimationPlayer>();
  auto* look = bystander->AddComponent<LookTowards>();
  look->animator = anim;
  SceneObject* fallen = SceneObject::Create("Fallen");
  fallen->transform()->SetPosition({5, 0, 0});
  Transform* head = bystander->transform();
  Step();
  ASSERT_EQ(look->affectedBone.get(), head) << "its own node unless told otherwise";

  const Vec3 ahead{0, 0, 1}, toFallen{1, 0, 0};
  GameEvents::HitReceive.Send(fallen->transform());
  EXPECT_FALSE(anim->enabled()) << "the animation stops at once";
  // elapsed time -> what the head does then
  struct Moment {
    float at;
    // Upper bounds in degrees. The two directions are 90 degrees apart, so 180 leaves that side
    // unchecked.
    float maxToFallen, maxToAhead;
    const char* what;
  };
  // The glance runs through 0.1 s of waiting, a 0.1 s turn, a hold until about 0.6 s and a 0.1 s
  // return. At 0.66 s the head is between the two directions, so both angles must be below 75.
  const Moment moments[] = {
      {0.08f, 180, 1, "still at rest during the first 0.1 s"},
      {0.24f, 3, 180, "turned towards the fallen one after a 0.1 s turn"},
      {0.56f, 3, 180, "holding the look"},
      {0.66f, 75, 75, "on its way back"},
      {0.78f, 180, 1, "back at rest after a 0.1 s return"},
  };
  float t = 0;
  for (const Moment& m : moments) {
    // The table holds times since the event, so only the difference is run: 0.08 s first, then
    // 0.16 s to reach 0.24.
    Seconds(m.at - t);
    t = m.at;
    EXPECT_LT(AngleTo(head, toFallen), m.maxToFallen) << m.what;
    EXPECT_LT(AngleTo(head, ahead), m.maxToAhead) << m.what;
    // Only the last row, 0.78 s, lies past the end of the return, so only there may the animation
    // be on again.
    EXPECT_EQ(anim->enabled(), m.at > 0.7f) << m.what;
  }
  // a second take-down glances again; disabled bystanders do not
  GameEvents::HitReceive.Send(fallen->transform());
  Seconds(0.3f);
  EXPECT_LT(AngleTo(head, toFallen), 3.0f);
  // 0.9 s after the second event the head is at rest again, so a turn seen after the disabling
  // could only come from the third event.
  Seconds(0.6f);
  look->SetEnabled(false);
  GameEvents::HitReceive.Send(fallen->transform());
  Seconds(0.3f);
  EXPECT_LT(AngleTo(head, ahead), 1.0f);
}

// A take-down during a glance: the later glance takes over (the head holds its look at the
// second one) and, when it ends, the head is back at the rotation it had before the first one
// and the animation runs again.
TEST_F(LookTest, OverlappingGlancesEndWithTheHeadAtRest) {
  SceneObject* a = SceneObject::Create("A");
  a->transform()->SetPosition({5, 0, 0});
  SceneObject* b = SceneObject::Create("B");
  // Opposite to the first object, so a head still held by the first glance is 180 degrees off and
  // fails the check.
  b->transform()->SetPosition({-5, 0, 0});
  // The gaps put the second event in different phases of the first glance: 0.15 s in the turn, 0.3
  // and 0.5 s in the hold, 0.65 s in the return.
  for (float gap : {0.15f, 0.3f, 0.5f, 0.65f}) {
    SceneObject* bystander = SceneObject::Create("Bystander");
    auto* anim = bystander->AddComponent<AnimationPlayer>();
    auto* look = bystander->AddComponent<LookTowards>();
    look->animator = anim;
    Transform* head = look->transform();
    Step();
    GameEvents::HitReceive.Send(a->transform());
    Seconds(gap);
    GameEvents::HitReceive.Send(b->transform());
    // 0.45 s is inside the second glance's own hold (0.2 to 0.6 s), whatever was left of the first
    // one.
    Seconds(0.45f);
    EXPECT_LT(AngleTo(head, {-1, 0, 0}), 3.0f) << gap << ": the later glance holds its look";
    EXPECT_FALSE(anim->enabled()) << gap;
    Seconds(0.5f);
    EXPECT_LT(AngleTo(head, {0, 0, 1}), 1.0f) << gap << ": back at rest";
    EXPECT_TRUE(anim->enabled()) << gap;
    GameEvents::HitReceive.Send(a->transform());  // a later glance starts from rest again
    Seconds(0.9f);
    EXPECT_LT(AngleTo(head, {0, 0, 1}), 1.0f) << gap;
    // Without this the bystander would go on hearing the events sent for the next gap.
    DestroyImmediate(bystander);
  }
}

struct HeadRig {
  AlienProfile* alien;
  HeadRotator* rotator;
  Transform* head;
  SceneObject* object;
};

class HeadTest : public RagdollTest {
 protected:
  // The rotator goes on the node of the animation player, where it finds that player by itself.
  // The character's own glancing is switched off so that only the rotator turns the head.
  HeadRig MakeHeadRig(Vec3 objectAt) {
  HeadRig r{};
  r.alien = SpawnAlien({0, 0, 0});
  r.alien->dontLook = true;
  AnimationPlayer* player = r.alien->animator.get();
  r.rotator = player->sceneObject()->AddComponent<HeadRotator>();
  r.head = r.alien->affectedBone.get();
  r.object = SceneObject::Create("Object");
  r.object->transform()->SetPosition(objectAt);
  return r;
  }
};

TEST_F(HeadTest, HeadRotatorTurnsTheHeadThroughIKAndFadesOutWhenToldTo) {
  HeadRig r = MakeHeadRig({3, 1.6f, 0.5f});
  Step();
  EXPECT_TRUE(r.rotator->ikActive);
  EXPECT_EQ(r.rotator->animator.get(), r.alien->animator.get());
  // Taken once, before the head turns, so all later angles are measured against the same
  // direction.
  Vec3 toObject = r.object->transform()->position() - r.head->position();
  float before = AngleTo(r.head, toObject);

  r.rotator->SetLookAtObject(r.object->transform());
  r.rotator->AnimateViaIK(true);
  Seconds(4);
  EXPECT_GT(r.rotator->lookAtWeight, 0.95f);
  EXPECT_LT(AngleTo(r.head, toObject), before - 20) << "the head turns towards the object";

  // The target is dropped at once but the weight is not: it is still above 0.5 after half a second
  // and below 0.01 after 6.5 s.
  r.rotator->AnimateViaIK(false);
  EXPECT_EQ(r.rotator->lookAtObject.get(), nullptr) << "no target once IK is switched off";
  Seconds(0.5f);
  float half = r.rotator->lookAtWeight;
  EXPECT_LT(half, 0.95f);
  EXPECT_GT(half, 0.5f) << "a gradual fade, not a jump";
  Seconds(6);
  EXPECT_LT(r.rotator->lookAtWeight, 0.01f);
  EXPECT_GT(AngleTo(r.head, toObject), before - 10) << "the head is back to its animated pose";
}

TEST_F(HeadTest, CompleteAnimationViaIKLooksForTheGivenTimeThenLetsGo) {
  HeadRig r = MakeHeadRig({3, 1.6f, 0.5f});
  Step();
  // IK is active from the start, so it is switched off and given time to fade. The timed look then
  // has to switch it on by itself.
  r.rotator->AnimateViaIK(false);
  Seconds(2);
  r.rotator->SetLookAtObject(r.object->transform());
  r.rotator->CompleteAnimationViaIK(2);
  // The checks lie on both sides of the 2 s asked for: still looking at 1.9 s, let go at 2.1 s.
  Seconds(1.9f);
  EXPECT_TRUE(r.rotator->ikActive);
  EXPECT_EQ(r.rotator->lookAtObject.get(), r.object->transform());
  EXPECT_GT(r.rotator->lookAtWeight, 0.8f);
  Seconds(0.2f);
  EXPECT_FALSE(r.rotator->ikActive);
  EXPECT_EQ(r.rotator->lookAtObject.get(), nullptr);
}

TEST_F(LookTest, AnimationRelays) {
  SceneObject* o = SceneObject::Create("Relays");
  auto* trigger = o->AddComponent<AnimationEventTrigger>();
  int calls = 0;
  EXPECT_EQ(trigger->GetAnimationEvent(1), nullptr) << "only one entry may be added at a time";
  CallbackList* first = trigger->GetAnimationEvent(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(trigger->animationEvents.size(), 1u) << "an index equal to the count appends an empty entry";
  first->AddListener([&] { ++calls; });
  EXPECT_EQ(trigger->GetAnimationEvent(0), first) << "an existing entry is returned as it is";
  // Unlike GetAnimationEvent, which refuses an index beyond the count, this takes 7 with one entry
  // present and still adds just one.
  trigger->RegisterAnimationEvent(7);
  EXPECT_EQ(trigger->animationEvents.size(), 2u) << "registering appends, whatever the index";
  trigger->InvokeAnimationEvent(0);
  trigger->InvokeAnimationEvent(1);  // empty: nothing
  trigger->InvokeAnimationEvent(5);  // beyond: refused
  EXPECT_EQ(calls, 1);

  auto* relay = o->AddComponent<AnimationEvent>();
  relay->eventToTakePlace.AddListener([&] { ++calls; });
  relay->TakeAction();
  EXPECT_EQ(calls, 2);
}

TEST_F(LookTest, AnimationStarterStartsTheStateAtItsPhase) {
  AlienProfile* alien = SpawnAlien();
  SceneObject* model = alien->animator->sceneObject();
  // Inactive while the starter is added and filled in, so that it starts with its name and phase
  // already set.
  model->SetActive(false);
  auto* starter = model->AddComponent<AnimationStarter>();
  starter->animationName = "Idle";
  starter->startTime = 0.5f;
  model->SetActive(true);
  Step();
  EXPECT_EQ(starter->animator.get(), alien->animator.get()) << "its own animation player when none is set";
  AnimatorStateInfo info = alien->animator->GetCurrentStateInfo(0);
  EXPECT_TRUE(info.IsName("Idle"));
  EXPECT_NEAR(info.normalizedTime, 0.5f, 0.05f);
  // 0.25 is well outside the 0.05 tolerance around 0.5, so a jump to the new phase would show.
  starter->SetStartTime(0.25f);
  EXPECT_NEAR(alien->animator->GetCurrentStateInfo(0).normalizedTime, 0.5f, 0.05f) << "stored for later starts only";
}

}  // namespace
}  // namespace ragdoll_test
