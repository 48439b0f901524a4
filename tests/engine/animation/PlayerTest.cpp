// The animation player in the frame loop: poses at known times, events, triggers, exit times,
// bools, blending, switching off and on, playing from a normalised time, layers, root motion,
// the recorder and copies.
#include "AnimationFixture.h"

#include "engine/core/Clone.h"

using namespace animtest;

namespace animtest {

// Writes each call down as text with its argument, so one list shows both which methods ran and in
// what order. The methods differ in parameter type to test how an event picks its argument.
class EventProbe : public Behaviour {
  SMK_CLASS(EventProbe, Behaviour)
 public:
  std::vector<std::string> calls;
  void Hit() { calls.push_back("Hit"); }
  void Count(int n) { calls.push_back("Count:" + std::to_string(n)); }
  // Multiplied by ten and cut to an integer, so 0.5 reads as "Scale:5" and no float formatting
  // enters the comparison.
  void Scale(float f) { calls.push_back("Scale:" + std::to_string(static_cast<int>(f * 10))); }
  void Say(const std::string& s) { calls.push_back("Say:" + s); }
  void Flag(bool b) { calls.push_back(b ? "Flag:on" : "Flag:off"); }
  void Take(AnimationClip* c) { calls.push_back("Take:" + (c ? c->name() : std::string("none"))); }
  void SwitchOff() { sceneObject()->GetComponent<AnimationPlayer>()->SetEnabled(false); }
};

}  // namespace animtest

// Events find their method by name, so a method left out here would count as a missing receiver.
SMK_REGISTER(EventProbe, "Tests.Animation.EventProbe") {
  SMK_METHOD(Hit);
  SMK_METHOD(Count);
  SMK_METHOD(Scale);
  SMK_METHOD(Say);
  SMK_METHOD(Flag);
  SMK_METHOD(Take);
  SMK_METHOD(SwitchOff);
}

namespace {

AnimationEvent Ev(float t, const char* fn) {
  AnimationEvent e;
  e.time = t;
  e.functionName = fn;
  return e;
}

class PlayerTest : public AnimationTest {
 protected:
  // One state "Walk" playing `clip`.
  AnimatorController* Single(AnimationClip* clip) {
    AnimatorController* c = NewController();
    c->AddState(0, "Walk", clip);
    player->controller = c;
    return c;
  }
  // The state info can only be asked whether it has a given name, so the known names are tried in
  // turn. A state that is not in this list comes back as "?"; add its name here when a new test
  // uses this helper.
  std::string StateName(int layer = 0) {
    AnimatorStateInfo i = player->GetCurrentStateInfo(layer);
    for (const char* n : {"Idle", "A", "B", "Walk", "Shoot", "Roll", "Stop"})
      if (i.IsName(n)) return n;
    return "?";
  }
};

TEST_F(PlayerTest, PosesTheRigAtKnownTimes) {
  AnimationClip* clip = NewClip("Pose", 2.0f, ClipWrapMode::Loop);
  clip->AddCurve("Hips", CurveProperty::LocalPosition).AddKey(0.0f, Vec3{0, 0, 0}).AddKey(2.0f, Vec3{4, 0, 0});
  clip->AddCurve("Hips/Spine", CurveProperty::LocalEulerAngles).AddKey(0.0f, Vec3{0, 0, 0}).AddKey(2.0f, Vec3{0, 90, 0});
  // The scale curve ends at 1 s in a clip of 2 s, so later times hold its last value, 3.
  clip->AddCurve("Hips/Spine/Head", CurveProperty::LocalScale).AddKey(0.0f, Vec3{1, 1, 1}).AddKey(1.0f, Vec3{3, 3, 3});
  clip->AddCurve("Hips/Spine/Head", CurveProperty::Active).AddKey(0.0f, true).AddKey(1.5f, false);
  Single(clip);

  struct Case {
    float normalized;
    float hipsX, spineYaw, headScale;
    bool headActive;
  };
  // Normalised times count in clip lengths: 0.75 is 1.5 s, exactly on the key that turns the head
  // off, and 1.25 is 2.5 s, which wraps to 0.5 s. That last case also turns the head back on after
  // the case before it.
  const Case cases[] = {{0.0f, 0, 0, 1, true},     {0.25f, 1, 22.5f, 2, true}, {0.5f, 2, 45, 3, true},
                        {0.75f, 3, 67.5f, 3, false}, {1.25f, 1, 22.5f, 2, true}};
  for (const Case& c : cases) {
    player->Play("Walk", 0, c.normalized);
    // A step of zero applies the pose at the time just set without moving on from it.
    player->Update(0);
    SCOPED_TRACE("normalized " + std::to_string(c.normalized));
    EXPECT_NEAR(HipsX(), c.hipsX, 1e-4f);
    EXPECT_NEAR(Quat::Angle(spine->localRotation(), Quat::Euler(0, c.spineYaw, 0)), 0.0f, 0.05f);
    ExpectNear(head->localScale(), Vec3{c.headScale, c.headScale, c.headScale});
    EXPECT_EQ(head->sceneObject()->activeSelf(), c.headActive);
  }
}

TEST_F(PlayerTest, AdvancesWithTheFrameLoopAndSpeeds) {
  AnimationClip* clip = SlideClip("Slide", 1.0f, 10.0f, ClipWrapMode::Loop);
  AnimatorController* c = Single(clip);
  // Each frame moves the clip by 0.1 s times both speeds. At state speed 2 that is 0.2 of 10
  // units, so x grows by 2; with the player at 0.5 it grows by 1.
  c->state(0, 0)->speed = 2;
  Frame(0.1f);  // entry frame: sampled at 0
  EXPECT_NEAR(HipsX(), 0, 1e-4f);
  Frame(0.1f);
  EXPECT_NEAR(HipsX(), 2, 1e-4f) << "state speed 2";
  player->speed = 0.5f;
  Frame(0.1f);
  EXPECT_NEAR(HipsX(), 3, 1e-4f) << "player speed halves it";
  Time::timeScale = 0;
  Frame(0.1f);
  EXPECT_NEAR(HipsX(), 3, 1e-4f) << "scaled time stops";
  player->updateMode = AnimatorUpdateMode::UnscaledTime;
  Frame(0.1f);
  EXPECT_NEAR(HipsX(), 4, 1e-4f) << "unscaled mode ignores the time scale";
  EXPECT_NEAR(player->GetCurrentStateInfo(0).normalizedTime, 0.4f, 1e-4f);
}

TEST_F(PlayerTest, EventsFireOnceAtTheirTimeAcrossLoopsAndBigSteps) {
  auto* probe = root->AddComponent<EventProbe>();
  AnimationClip* clip = NewClip("Loop", 1.0f, ClipWrapMode::Loop);
  // The event has no string set, so its entry in the list reads "Say:" with nothing after it.
  clip->AddEvent(Ev(0.0f, "Say"));
  AnimationEvent mid = Ev(0.5f, "Count");
  mid.intParameter = 7;
  clip->AddEvent(mid);
  Single(clip);

  Frame(0.1f);  // entry at 0
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Say:"}));
  Frame(0.2f, 2);  // 0.4: nothing yet
  EXPECT_EQ(probe->calls.size(), 1u);
  Frame(0.1f);  // exactly 0.5
  // This extra frame starts exactly on the event's time and must not fire it a second time.
  Frame(0.1f);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Say:", "Count:7"}));
  Frame(0.3f);  // 0.6 -> 0.9
  Frame(0.3f);  // 0.9 -> 1.2: wraps, the start event fires again
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Say:", "Count:7", "Say:"}));

  probe->calls.clear();
  // The step passes 1.5, 2.0, 2.5 and 3.0, so the two events alternate, beginning with the middle
  // one.
  player->Update(2.0f);  // 1.2 -> 3.2 in one step: two loops
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Count:7", "Say:", "Count:7", "Say:"}));
}

TEST_F(PlayerTest, EventArgumentsFollowTheMethodAndMissingReceiversWarnOnce) {
  auto* probe = root->AddComponent<EventProbe>();
  AnimationClip* clip = NewClip("Args", 1.0f);
  AnimationClip* other = NewClip("OtherClip", 1.0f);
  AnimationEvent e = Ev(0.1f, "Count");
  e.intParameter = 3;
  e.floatParameter = 0.5f;
  e.stringParameter = "hey";
  e.objectParameter = other;
  // All seven events sit at the same time and carry the same four values; only the function name
  // differs. The parameter type of each method decides which value it gets, and the calls come in
  // the order the events were added.
  for (const char* fn : {"Hit", "Count", "Scale", "Say", "Flag", "Take", "Nobody"}) {
    e.functionName = fn;
    clip->AddEvent(e);
  }
  Single(clip);
  LogCapture log;
  // Enters the state at 0, before the events at 0.1; the next frame goes from 0 to 0.2 and passes
  // them.
  Frame(0.1f);
  Frame(0.2f);
  EXPECT_EQ(probe->calls,
            (std::vector<std::string>{"Hit", "Count:3", "Scale:5", "Say:hey", "Flag:on", "Take:OtherClip"}));
  EXPECT_EQ(log.Count(LogLevel::Warning, "'Nobody'"), 1);

  // A disabled behaviour receives nothing.
  probe->calls.clear();
  probe->SetEnabled(false);
  // Giving a start time restarts a state that is already playing, so the same events are passed
  // again.
  player->Play("Walk", 0, 0);
  Frame(0.1f);
  Frame(0.2f);
  EXPECT_TRUE(probe->calls.empty());
}

TEST_F(PlayerTest, AHandlerSwitchingThePlayerOffStopsItAtOnce) {
  root->AddComponent<EventProbe>();
  AnimationClip* clip = SlideClip("Slide", 1.0f, 10.0f, ClipWrapMode::Loop);
  // Lies between two frames, so it fires during the step from 0.2 to 0.3 while the player is still
  // updating.
  clip->AddEvent(Ev(0.25f, "SwitchOff"));
  Single(clip);
  Frame(0.1f, 4);  // 0, 0.1, 0.2, 0.3: the event fires at the last one
  EXPECT_FALSE(player->enabled());
  float x = HipsX();
  Frame(0.1f, 3);
  // Compared exactly, because nothing may write the bone once the player is off.
  EXPECT_EQ(HipsX(), x);
}

// Idle -(Go)-> A -(Go)-> B, both instant.
TEST_F(PlayerTest, ATriggerIsConsumedByOneTransition) {
  AnimatorController* c = NewController();
  c->AddParameter("Go", ParameterType::Trigger);
  int idle = c->AddState(0, "Idle", SlideClip("I", 1, 0, ClipWrapMode::Loop));
  int a = c->AddState(0, "A", SlideClip("a", 1, 1, ClipWrapMode::Loop));
  int b = c->AddState(0, "B", SlideClip("b", 1, 2, ClipWrapMode::Loop));
  // Both transitions wait for the same trigger and take no time. If the first did not use it up,
  // the five frames below would carry the player on to B.
  for (auto [from, to] : {std::pair{idle, a}, std::pair{a, b}}) {
    AnimatorTransition* t = c->AddTransition(0, from, to);
    t->duration = 0;
    ASSERT_TRUE(c->AddCondition(t, "Go", ConditionMode::If));
  }
  // An empty list means the controller has no problems; without this check a wiring mistake would
  // look like a fault in the player.
  ASSERT_TRUE(c->Validate().empty());
  player->controller = c;

  player->SetTrigger("Go");  // before the first frame: kept
  Frame(0.1f, 5);
  EXPECT_EQ(StateName(), "A");
  // Set by hash and reset by name, which shows that both forms reach the same parameter.
  player->SetTrigger(AnimationPlayer::StringToHash("Go"));
  player->ResetTrigger("Go");
  Frame(0.1f, 2);
  EXPECT_EQ(StateName(), "A") << "a reset trigger fires nothing";
  player->SetTrigger("Go");
  Frame(0.1f);
  EXPECT_EQ(StateName(), "B");
}

TEST_F(PlayerTest, TriggersSetDuringABlendWaitForItToEnd) {
  AnimatorController* c = NewController();
  c->AddParameter("Go", ParameterType::Trigger);
  c->AddState(0, "Idle", SlideClip("I", 1, 0, ClipWrapMode::Loop));
  c->AddState(0, "A", SlideClip("a", 1, 0, ClipWrapMode::Loop));
  c->AddState(0, "B", SlideClip("b", 1, 0, ClipWrapMode::Loop));
  AnimatorTransition* t = c->AddTransition(0, 0, 1);
  // The first frame starts the blend at 0, and the next two bring it to 0.2 s, so it still runs
  // when the second trigger is set. The fourth frame reaches 0.3 s and ends it, and only the frame
  // after that may use the waiting trigger.
  t->duration = 0.3f;
  c->AddCondition(t, "Go", ConditionMode::If);
  t = c->AddTransition(0, 1, 2);
  t->duration = 0;
  c->AddCondition(t, "Go", ConditionMode::If);
  player->controller = c;

  player->SetTrigger("Go");
  Frame(0.1f);
  EXPECT_TRUE(player->IsInTransition(0));
  EXPECT_TRUE(player->GetNextStateInfo(0).IsName("A"));
  player->SetTrigger("Go");
  Frame(0.1f, 2);
  EXPECT_TRUE(player->IsInTransition(0));
  Frame(0.1f);  // blend ends: A is current, the waiting trigger is still set
  EXPECT_EQ(StateName(), "A");
  Frame(0.1f);
  EXPECT_EQ(StateName(), "B");
}

TEST_F(PlayerTest, ExitTimeTransitions) {
  AnimatorController* c = NewController();
  c->AddParameter("Stop", ParameterType::Bool);
  int shoot = c->AddState(0, "Shoot", SlideClip("s", 1.0f, 10.0f, ClipWrapMode::Once));
  int idle = c->AddState(0, "Idle", SlideClip("i", 1.0f, 0.0f, ClipWrapMode::Loop));
  int stop = c->AddState(0, "Stop", SlideClip("st", 1.0f, 0.0f));
  AnimatorTransition* t = c->AddTransition(0, shoot, idle);
  t->hasExitTime = true;
  // Exit times count in clip lengths, so this is 0.9 of one pass through the clip.
  t->exitTime = 0.9f;
  t->duration = 0;
  // Idle loops; leaves at 0.5 of a loop, only once Stop is set.
  t = c->AddTransition(0, idle, stop);
  t->hasExitTime = true;
  t->exitTime = 0.5f;
  t->duration = 0;
  c->AddCondition(t, "Stop", ConditionMode::If);
  player->controller = c;

  Frame(0.1f);  // entry
  Frame(0.1f, 8);  // 0.8
  EXPECT_EQ(StateName(), "Shoot");
  Frame(0.1f);  // 0.9: leaves
  EXPECT_EQ(StateName(), "Idle");
  Frame(0.1f, 6);  // idle at 0.6: passed 0.5 with Stop unset
  // Set after the exit time of this loop has gone by. The transition needs the time to be crossed
  // while the condition holds, so it must wait for 0.5 of the next loop, at 1.5.
  player->SetBool("Stop", true);
  Frame(0.1f, 3);  // 0.9: no crossing yet
  EXPECT_EQ(StateName(), "Idle");
  Frame(0.1f, 6);  // 1.5: crossing in the second loop
  EXPECT_EQ(StateName(), "Stop");
}

TEST_F(PlayerTest, BoolsDriveTransitionsBothWays) {
  AnimatorController* c = NewController();
  c->AddParameter("CannotRotate", ParameterType::Bool);
  c->AddState(0, "Roll", SlideClip("r", 1, 1, ClipWrapMode::Loop));
  c->AddState(0, "Stop", SlideClip("s", 1, 0, ClipWrapMode::Loop));
  // The two transitions test the same bool in opposite ways, so the state follows its value in
  // both directions.
  AnimatorTransition* t = c->AddTransition(0, 0, 1);
  t->duration = 0;
  c->AddCondition(t, "CannotRotate", ConditionMode::If);
  t = c->AddTransition(0, 1, 0);
  t->duration = 0;
  c->AddCondition(t, "CannotRotate", ConditionMode::IfNot);
  player->controller = c;

  EXPECT_FALSE(player->GetBool("CannotRotate"));
  Frame(0.1f, 3);
  EXPECT_EQ(StateName(), "Roll");
  player->SetBool("CannotRotate", true);
  EXPECT_TRUE(player->GetBool(AnimationPlayer::StringToHash("CannotRotate")));
  Frame(0.1f, 3);
  EXPECT_EQ(StateName(), "Stop") << "a bool stays set and is not used up";
  EXPECT_TRUE(player->GetBool("CannotRotate"));
  player->SetBool("CannotRotate", false);
  Frame(0.1f);
  EXPECT_EQ(StateName(), "Roll");

  LogCapture log;
  // Set twice to show that an unknown name is reported only once.
  player->SetBool("NoSuch", true);
  player->SetBool("NoSuch", true);
  // The wrong kind of call is reported and changes nothing: the bool is still false below.
  player->SetTrigger("CannotRotate");
  EXPECT_EQ(log.Count(LogLevel::Warning, "'NoSuch' does not exist"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "is a Bool, not a Trigger"), 1);
  EXPECT_FALSE(player->GetBool("CannotRotate"));
}

TEST_F(PlayerTest, TransitionsBlendThePose) {
  AnimatorController* c = NewController();
  c->AddParameter("Go", ParameterType::Trigger);
  c->AddState(0, "A", SlideClip("a", 1, 0));  // hips held at 0
  AnimationClip* far = NewClip("far", 1);
  // With a single key the clip holds 10 throughout, so the hips' x shows the blend weight times
  // ten.
  far->AddCurve("Hips", CurveProperty::LocalPosition).AddKey(0.0f, Vec3{10, 0, 0});
  c->AddState(0, "B", far);
  AnimatorTransition* t = c->AddTransition(0, 0, 1);
  t->duration = 0.4f;
  c->AddCondition(t, "Go", ConditionMode::If);
  player->controller = c;
  Frame(0.1f);
  player->SetTrigger("Go");
  Frame(0.1f);  // blend starts at weight 0
  EXPECT_NEAR(HipsX(), 0, 1e-4f);
  // After 0.1 s of a 0.4 s blend the weight is 0.25, which gives 2.5; the next frame gives 0.5 and
  // 5.
  Frame(0.1f);
  EXPECT_NEAR(HipsX(), 2.5f, 1e-4f);
  Frame(0.1f);
  EXPECT_NEAR(HipsX(), 5.0f, 1e-4f);
  Frame(0.1f, 2);
  EXPECT_NEAR(HipsX(), 10.0f, 1e-4f);
  EXPECT_FALSE(player->IsInTransition(0));
}

TEST_F(PlayerTest, SwitchedOffFreezesAndSwitchedOnResumesOverwritingPosedBones) {
  AnimationClip* clip = SlideClip("Slide", 1.0f, 10.0f, ClipWrapMode::Loop);
  Single(clip);
  // The first frame enters at 0 and three more bring the clip to 0.3 s.
  Frame(0.1f, 4);  // 0.3
  EXPECT_NEAR(HipsX(), 3, 1e-4f);
  player->SetEnabled(false);
  Frame(0.1f, 3);
  EXPECT_NEAR(HipsX(), 3, 1e-4f) << "the pose freezes";
  hips->SetLocalPosition({-5, 0, 0});  // code poses the bone meanwhile
  spine->SetLocalPosition({0, 7, 0});  // not animated by any clip
  Frame(0.1f);
  EXPECT_EQ(HipsX(), -5);
  player->SetEnabled(true);
  // No time passed for the clip while the player was off, so this frame goes from 0.3 to 0.4 s
  // however many frames were skipped.
  Frame(0.1f);
  EXPECT_NEAR(HipsX(), 4, 1e-4f) << "resumes where it stopped and overwrites the posed bone";
  EXPECT_EQ(spine->localPosition().y, 7) << "bones no clip animates keep what code gave them";
  root->SetActive(false);
  Frame(0.1f, 2);
  root->SetActive(true);
  Frame(0.1f);
  EXPECT_NEAR(HipsX(), 5, 1e-4f) << "an inactive object freezes the same way";
}

TEST_F(PlayerTest, PlayFromANormalisedTimeAfterLeavingPlayback) {
  AnimatorController* c = NewController();
  c->AddState(0, "Idle", SlideClip("i", 1, 0, ClipWrapMode::Loop));
  // The hips move 4 units per second. Normalised 0.5 is 1 s, which gives x = 4, and each frame of
  // 0.1 s adds 0.4.
  AnimationClip* walk = SlideClip("w", 2.0f, 8.0f, ClipWrapMode::Loop);
  walk->AddEvent(Ev(1.0f, "Hit"));
  c->AddState(0, "Walk", walk);
  player->controller = c;
  auto* probe = root->AddComponent<EventProbe>();

  Frame(0.1f);
  player->StopPlayback();  // not in playback: nothing changes
  player->Play("Walk", 0, 0.5f);
  // The state info changes as soon as Play returns, before a frame has run; the pose follows with
  // the next frame.
  EXPECT_TRUE(player->GetCurrentStateInfo(0).IsName("Walk"));
  EXPECT_NEAR(player->GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-5f);
  // The first frame after Play does not advance: it poses the start time itself and includes an
  // event lying exactly there.
  Frame(0.1f);
  EXPECT_NEAR(HipsX(), 4, 1e-4f) << "sampled at the start time";
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit"})) << "the event at the start time fires";
  Frame(0.1f);
  EXPECT_NEAR(HipsX(), 4.4f, 1e-4f);
  EXPECT_EQ(probe->calls.size(), 1u);

  player->Play("Walk");  // already playing: keeps its time
  Frame(0.1f);
  EXPECT_NEAR(HipsX(), 4.8f, 1e-4f);
  LogCapture log;
  // An unknown state name is reported and the current state goes on playing.
  player->Play("Nope", 0, 0);
  EXPECT_EQ(log.Count(LogLevel::Warning, "no such state"), 1);
  EXPECT_TRUE(player->GetCurrentStateInfo(0).IsName("Walk"));
}

TEST_F(PlayerTest, UpperLayersOverrideByWeight) {
  AnimatorController* c = NewController();
  c->AddState(0, "Walk", SlideClip("w", 1, 10));
  int upper = c->AddLayer("Upper");
  AnimationClip* lean = NewClip("lean", 1);
  lean->AddCurve("Hips", CurveProperty::LocalPosition).AddKey(0.0f, Vec3{0, 0, 0});
  lean->AddCurve("Hips/Spine", CurveProperty::LocalPosition).AddKey(0.0f, Vec3{0, 3, 0});
  c->AddState(upper, "Lean", lean);
  // At half weight the hips get half of 4 and half of 0. The spine has no curve in layer 0, so its
  // rest height of 1 from the fixture is blended with 3.
  c->layer(upper)->defaultWeight = 0.5f;
  player->controller = c;
  player->Play("Walk", 0, 0.4f);
  player->Update(0);
  EXPECT_NEAR(HipsX(), 2, 1e-4f) << "halfway between layer 0 (4) and the upper layer (0)";
  EXPECT_NEAR(spine->localPosition().y, 2, 1e-4f) << "halfway between rest (1) and 3";
  // With weight 0 the upper layer adds nothing, and the spine must come back to its rest height
  // instead of staying at 2.
  player->SetLayerWeight(upper, 0);
  player->Update(0);
  EXPECT_NEAR(HipsX(), 4, 1e-4f);
  EXPECT_NEAR(spine->localPosition().y, 1, 1e-4f) << "layer 0 returns it to its rest value";
}

TEST_F(PlayerTest, RootMotionMovesTheObjectAlongItsFacing) {
  AnimationClip* clip = NewClip("Walk", 1.0f, ClipWrapMode::Loop);
  // An empty path addresses the player's own object, and this is the curve that root motion reads.
  clip->AddCurve("", CurveProperty::LocalPosition).AddKey(0.0f, Vec3{0, 0, 0}).AddKey(1.0f, Vec3{0, 0, 2});
  Single(clip);
  root->transform()->SetLocalEulerAngles({0, 90, 0});  // facing +x
  player->applyRootMotion = true;
  Frame(0.1f);
  // Each loop covers 2 units forward, so two and a half loops cover 5. The yaw of 90 degrees turns
  // forward into +x, and the wrap at the end of a loop must not pull the object back.
  player->Update(2.5f);  // two and a half loops
  ExpectNear(root->transform()->localPosition(), Vec3{5, 0, 0}, 1e-3f);

  player->applyRootMotion = false;  // the curve is then a plain value
  // Now the curve value, a quarter of 2, is written as the local position itself, replacing the
  // distance walked so far.
  player->Play("Walk", 0, 0.25f);
  player->Update(0);
  ExpectNear(root->transform()->localPosition(), Vec3{0, 0, 0.5f}, 1e-4f);
}

TEST_F(PlayerTest, PlaybackPosesFromTheRecordingAndStopPlaybackResumes) {
  // Ten units in ten seconds, so the hips' x equals the clip time in seconds.
  Single(SlideClip("Slide", 10.0f, 10.0f));
  player->StartRecording(0);
  Frame(0.1f);
  Frame(0.25f, 8);  // recorder clock 2.1 s, hips at 2.0 (first frame entered at 0)
  player->StopRecording();
  EXPECT_NEAR(player->recorderStopTime(), 2.1f, 1e-4f);
  float live = HipsX();
  player->StartPlayback();
  // The recorder's clock started with the entry frame, which counts 0.1 s without moving the clip,
  // so it runs 0.1 s ahead. Its time 1.1 is the frame 0.1 + 4 x 0.25, where the hips stood at 1.0.
  player->SetPlaybackTime(1.1f);
  Frame(0.1f);
  EXPECT_NEAR(HipsX(), 1.0f, 1e-4f) << "the frame recorded at 1.1 s";
  Frame(0.1f, 3);
  EXPECT_NEAR(HipsX(), 1.0f, 1e-4f) << "playback does not advance by itself";
  player->StopPlayback();
  Frame(0.1f);
  // The four frames spent in playback did not advance the live state, so a single step of 0.1 is
  // all that is added.
  EXPECT_NEAR(HipsX(), live + 0.1f, 1e-4f) << "live evaluation continues where it was";
}

TEST_F(PlayerTest, CopiesKeepSettingsAndStartFresh) {
  AnimatorController* c = Single(SlideClip("Slide", 1.0f, 10.0f, ClipWrapMode::Loop));
  c->AddParameter("Flag", ParameterType::Bool);
  player->applyRootMotion = true;
  player->headForward = {1, 0, 0};
  Frame(0.1f, 3);
  // A value set at run time, unlike the settings above; the copy is expected to start without it.
  player->SetBool("Flag", true);

  SceneObject* copy = Instantiate(root);
  auto* cp = copy->GetComponent<AnimationPlayer>();
  EXPECT_EQ(cp->controller.get(), c);
  EXPECT_TRUE(cp->applyRootMotion);
  EXPECT_EQ(cp->headForward, (Vec3{1, 0, 0}));
  EXPECT_FALSE(cp->GetBool("Flag"));
  // One frame for both: the original goes from 0.2 to 0.3 s, while the copy only enters its
  // default state at 0.
  Frame(0.1f);
  Transform* copyHips = copy->transform()->Find("Hips");
  EXPECT_NEAR(copyHips->localPosition().x, 0, 1e-4f) << "the copy starts at its default state";
  EXPECT_NEAR(HipsX(), 3, 1e-4f) << "and poses its own bones, not the original's";
}

TEST_F(PlayerTest, ChangingTheControllerRestartsAndMissingBonesWarnOnce) {
  AnimationClip* clip = SlideClip("Slide", 1.0f, 10.0f, ClipWrapMode::Loop);
  // The rig has no such bone. The curve is skipped with one warning over the four frames, and the
  // hips curve of the same clip still plays.
  clip->AddCurve("Hips/Tail", CurveProperty::LocalScale).AddKey(0.0f, Vec3{2, 2, 2});
  LogCapture log;
  Single(clip);
  Frame(0.1f, 4);
  EXPECT_NEAR(HipsX(), 3, 1e-4f);
  EXPECT_EQ(log.Count(LogLevel::Warning, "'Hips/Tail'"), 1);

  AnimatorController* other = NewController();
  other->AddState(0, "Walk", SlideClip("Back", 1.0f, -10.0f, ClipWrapMode::Loop));
  // Assigning the field is enough; the player notices the change at its next frame and enters the
  // new default state there.
  player->controller = other;
  Frame(0.1f);
  EXPECT_NEAR(HipsX(), 0, 1e-4f) << "a new controller starts at its default state";
  Frame(0.1f);
  EXPECT_NEAR(HipsX(), -1, 1e-4f);
  player->controller = nullptr;
  Frame(0.1f);
  EXPECT_NEAR(HipsX(), -1, 1e-4f) << "no controller: nothing is written";
  // Still the single warning from the first controller, counted over the whole test.
  EXPECT_EQ(log.Count(LogLevel::Warning, "'Hips/Tail'"), 1);
}

}  // namespace
