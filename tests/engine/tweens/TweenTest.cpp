// The tween manager: timing, loops, kills, callbacks, targets, scene changes and the transform
// kinds the game uses.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tweens/Tweens.h"

using namespace engine;

namespace {
// Compares axis by axis, so a failure shows which component is off.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

class TweenTest : public ::testing::Test {
 protected:
  // Also called from inside the table-driven tests to give each row a new world and object. It
  // replaces obj and t, so pointers or handles from an earlier row must not be carried over.
  void SetUp() override {
    World::Get().Reset();
    obj = SceneObject::Create("Tweened");
    t = obj->transform();
  }
  void TearDown() override { World::Get().Reset(); }
  static void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) World::Get().Frame(dt);
  }
  SceneObject* obj = nullptr;
  // Belongs to obj. Neither pointer may be used once a test has destroyed obj.
  Transform* t = nullptr;
};

TEST_F(TweenTest, MovesOverItsDurationAndEndsExactly) {
  int completed = 0, updates = 0;
  TweenHandle h = Tweens::LocalMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { ++updates; }).OnComplete([&] {
    ++completed;
  });
  Frames(1);  // the frame it was made in does not count
  EXPECT_NEAR(t->localPosition().x, 1, 1e-4f);
  Frames(4);
  EXPECT_NEAR(t->localPosition().x, 5, 1e-4f);
  EXPECT_TRUE(h.IsActive());
  Frames(5);
  // Exact on purpose: the last update has to land on the end value itself, with no rounding left
  // over from adding up ten steps of 0.1.
  EXPECT_EQ(t->localPosition(), Vec3(10, 0, 0));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(h.IsActive());
  Frames(3);
  EXPECT_EQ(completed, 1);
  // One update per frame, the completing frame included, and none in the three frames after it.
  EXPECT_EQ(updates, 10);
}

TEST_F(TweenTest, LoopEndValues) {
  struct Case {
    const char* name;
    // An even number of yoyo loops ends at the start and an odd one at the end value. Incremental
    // adds the distance again each loop, so three loops of 4 end at 12.
    int loops;
    LoopType type;
    float expectedEnd;
  } cases[] = {
      {"restart x2", 2, LoopType::Restart, 4},
      {"yoyo x2 comes back", 2, LoopType::Yoyo, 0},
      {"yoyo x3", 3, LoopType::Yoyo, 4},
      {"incremental x3", 3, LoopType::Incremental, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    int completed = 0;
    Tweens::LocalMoveX(t, 4, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
    Frames(3);  // 0.25 of the second loop... first check the middle of loop two
    if (c.type == LoopType::Yoyo) {
      // After 0.3 s of a 0.5 s loop the linear move is at 0.6 of 4, which is 2.4, or 4 less the
      // 0.2 s still to run.
      EXPECT_NEAR(t->localPosition().x, 4 - 0.2f / 0.5f * 4, 1e-3f);
    }
    // With the three frames above this runs 0.3 s past the last loop, so a second completion would
    // show up in the count.
    Frames(c.loops * 5);
    EXPECT_NEAR(t->localPosition().x, c.expectedEnd, 1e-4f);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenTest, EndlessYoyoNeverCompletes) {
  int completed = 0;
  TweenHandle h = Tweens::Scale(t, 2.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
  // 10.1 s of 0.5 s loops gives 20 whole loops. The extra frame keeps the count away from the
  // boundary at 10 s, where rounding could decide it.
  Frames(101);
  EXPECT_TRUE(h.IsActive());
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(h.CompletedLoops(), 20);

  // One long real-time frame passes several loops at once.
  TweenHandle r = Tweens::LocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart).SetUnscaled();
  Frames(1);
  // The count has to rise by two in a single update, and the time left over has to carry into the
  // third loop instead of being dropped.
  World::Get().Frame(1.3f);
  EXPECT_EQ(r.CompletedLoops(), 2);
  EXPECT_NEAR(t->localPosition().x, 0.8f, 1e-3f);  // 1.4 s: two loops and 0.4 s
}

TEST_F(TweenTest, KillWithAndWithoutComplete) {
  SceneObject* other = SceneObject::Create("Other");
  int aDone = 0, bDone = 0, cDone = 0;
  TweenHandle a = Tweens::LocalMoveX(t, 5, 1).OnComplete([&] { ++aDone; });
  Tweens::ScaleX(t, 3, 1).OnComplete([&] { ++bDone; });
  TweenHandle c = Tweens::LocalMoveX(other->transform(), 7, 1).OnComplete([&] { ++cDone; });
  Frames(2);
  float midway = t->localPosition().x;
  EXPECT_GT(midway, 0);

  a.Kill();  // stays where it is, no callback
  EXPECT_FALSE(a.IsActive());
  Frames(2);
  // Exact equality holds because nothing writes the position any more.
  EXPECT_EQ(t->localPosition().x, midway);
  EXPECT_EQ(aDone, 0);

  // The count is 1 because the move on t is already dead, and the tween on the other transform
  // does not match the target.
  EXPECT_EQ(Tweens::Kill(t, true), 1);  // the scale tween jumps to its end and completes
  EXPECT_EQ(t->localScale().x, 3);
  EXPECT_EQ(bDone, 1);
  EXPECT_FALSE(Tweens::IsTweening(t));
  EXPECT_TRUE(Tweens::IsTweening(other->transform()));

  // Completing through the handle writes the end value and runs the callback at once, without
  // waiting for a frame.
  c.Kill(true);
  EXPECT_EQ(other->transform()->localPosition().x, 7);
  EXPECT_EQ(cDone, 1);
  c.Kill(true);  // a dead handle does nothing
  EXPECT_EQ(cDone, 1);
}

TEST_F(TweenTest, KillAllEndsDelayedCallsToo) {
  int called = 0, completed = 0;
  Tweens::DelayedCall(0.5f, [&] { ++called; });
  Tweens::DelayedCall(0.5f, [&] { ++called; }, true);
  Tweens::LocalMoveX(t, 1, 1).OnComplete([&] { ++completed; });
  // Counts both delayed calls, on scaled and unscaled time, and the move.
  EXPECT_EQ(Tweens::KillAll(), 3);
  // Two seconds, well past the time at which each of the three would have finished.
  Frames(20);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);

  Tweens::DelayedCall(5, [&] { ++called; });
  EXPECT_EQ(Tweens::KillAll(true), 1);  // completing a delayed call calls it
  EXPECT_EQ(called, 1);
}

TEST_F(TweenTest, ChainedFromCompletionLikeThePunchArm) {
  // Out along one curve, back along another, started from the first one's completion.
  AnimationCurve front = AnimationCurve::Linear(0, 0, 1, 1);
  // Both curves map progress from 0 to 1. The way back comes from the end value of 1, not from a
  // falling curve.
  AnimationCurve back({Keyframe(0, 0, 0, 0), Keyframe(1, 1, 0, 0)});
  t->SetLocalScale({1, 1, 1});
  std::vector<std::string> steps;
  // The second tween is made inside the first one's completion. It captures locals by reference,
  // so both tweens have to finish before the test returns, as they do here.
  Tweens::ScaleZ(t, 6, 0.5f).SetEase(front).OnComplete([&] {
    steps.push_back("out");
    Tweens::ScaleZ(t, 1, 0.5f).SetEase(back).OnComplete([&] { steps.push_back("back"); });
  });
  Frames(2);
  EXPECT_NEAR(t->localScale().z, 1 + 5 * 0.4f, 1e-4f);  // linear curve
  Frames(3);
  // The return tween, made during this frame, must not advance in it: the scale is still exactly
  // 6, and the three frames below count as 0.3 s of its 0.5 s.
  EXPECT_EQ(t->localScale().z, 6);
  EXPECT_EQ(steps, std::vector<std::string>{"out"});
  Frames(3);
  // Flat-tangent curve: 0.6 of the way is 3u^2 - 2u^3 = 0.648 in.
  EXPECT_NEAR(t->localScale().z, 6 - 5 * 0.648f, 1e-3f);
  Frames(2);
  EXPECT_EQ(t->localScale().z, 1);
  EXPECT_EQ(steps, (std::vector<std::string>{"out", "back"}));
}

TEST_F(TweenTest, ShakeReturnsToTheOriginAndFadesOut) {
  t->SetLocalPosition({1, 2, 3});
  // A fixed seed makes the shake the same on every run, so the thresholds below cannot fail by
  // chance.
  Random::InitState(7);
  Tweens::ShakePosition(t, 0.5f, 0.1f, 10, 90, false, true);
  // Largest distance from the origin in the first ten frames and in the twenty after them.
  float early = 0, late = 0;
  for (int i = 0; i < 30; ++i) {
    World::Get().Frame(1.0f / 60);
    float off = Vec3::Distance(t->localPosition(), {1, 2, 3});
    // Each axis may move by up to 0.1, so the farthest corner is 0.1 * sqrt(3), about 0.173, away.
    EXPECT_LE(off, 0.1f * std::sqrt(3.0f) + 1e-4f);
    (i < 10 ? early : late) = std::max(i < 10 ? early : late, off);
  }
  EXPECT_GT(early, 0.02f);  // it really shook
  EXPECT_LT(late, early);   // and calmed down
  // Thirty steps of 1/60 may add up to slightly less than 0.5 s; one more frame makes sure the
  // tween has ended.
  World::Get().Frame(1.0f / 60);
  EXPECT_EQ(t->localPosition(), Vec3(1, 2, 3));
  EXPECT_FALSE(Tweens::IsTweening(t));
}

TEST_F(TweenTest, PunchSettlesBackOnItsStart) {
  t->SetLocalScale({1, 1, 1});
  Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, 0.4f, 5, 1);
  float maxScale = 1;
  for (int i = 0; i < 24; ++i) {
    World::Get().Frame(1.0f / 60);
    // Tracks the peak, since a punch that never moved would also pass the final check.
    maxScale = std::max(maxScale, t->localScale().x);
  }
  EXPECT_GT(maxScale, 1.2f);
  // The loop covers 0.4 s only up to rounding, so a further frame settles it.
  World::Get().Frame(1.0f / 60);
  ExpectNear(t->localScale(), {1, 1, 1});
}

TEST_F(TweenTest, UnscaledTweensAndDelayedCallsRunAtTimeScaleZero) {
  // Scaled time now stands still, while the frames below still pass 0.6 s of real time. Each kind
  // is made once per clock, so the scaled twin shows that the difference comes from the clock.
  Time::timeScale = 0;
  int realCalls = 0, scaledCalls = 0;
  Tweens::LocalMoveX(t, 1, 0.5f).SetUnscaled();
  Tweens::ScaleX(t, 5, 0.5f);
  // The last argument puts the call on unscaled time.
  Tweens::DelayedCall(0.2f, [&] { ++realCalls; }, true);
  Tweens::DelayedCall(0.2f, [&] { ++scaledCalls; });
  Frames(6);
  EXPECT_EQ(t->localPosition().x, 1);
  EXPECT_EQ(t->localScale().x, 1);
  EXPECT_EQ(realCalls, 1);
  EXPECT_EQ(scaledCalls, 0);
}

TEST_F(TweenTest, DelayRelativeAndStartValuesTakenWhenItStarts) {
  Tweens::LocalMoveX(t, 2, 0.5f).SetRelative().SetDelay(0.3f).SetEase(Ease::Linear);
  t->SetLocalPosition({10, 0, 0});  // written before the tween started: this is its start
  // These frames use up the 0.3 s delay, during which the tween must not write the position.
  Frames(3);
  EXPECT_EQ(t->localPosition().x, 10);
  Frames(5);
  // 10 + 2. Had the start been read when the tween was made, at x = 0, the result would be 2.
  EXPECT_NEAR(t->localPosition().x, 12, 1e-4f);
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
  int completed = 0, updates = 0;
  TweenHandle h = Tweens::LocalMoveX(t, 3, 1).OnComplete([&] { ++completed; }).OnUpdate([&] { ++updates; });
  Frames(2);
  // Taken before the destruction, to show that no update callback runs afterwards.
  int seen = updates;
  DestroyImmediate(obj);
  // The handle is dead straight away, before another frame runs.
  EXPECT_FALSE(h.IsActive());
  Frames(20);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(updates, seen);
  h.Kill(true);  // nothing to complete
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, RetargetedTransformTweenStillEndsWithItsTransform) {
  // The tween writes the transform it was made for, whatever target it is filed under.
  SceneObject* owner = SceneObject::Create("owner");
  int completed = 0;
  // SetTarget changes only what the tween is found by; its life still depends on the transform it
  // writes.
  TweenHandle h = Tweens::LocalMoveX(t, 3, 1).SetTarget(owner).OnComplete([&] { ++completed; });
  Frames(2);
  DestroyImmediate(obj);
  EXPECT_FALSE(h.IsActive());
  Frames(20);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(Tweens::Kill(owner), 0) << "nothing of it is left to kill";
}

TEST_F(TweenTest, SceneChangeKillsEverythingIncludingKeptObjects) {
  SceneObject* kept = SceneObject::Create("Kept");
  World::Get().KeepAcrossLoads(kept);
  int completed = 0, called = 0;
  Tweens::LocalMoveX(kept->transform(), 4, 1).OnComplete([&] { ++completed; });
  Tweens::DelayedCall(0.5f, [&] { ++called; }, true);
  // Stops at 0.2 s, while the move and the 0.5 s call are both still pending.
  Frames(2);
  World::Get().SetActiveScene(std::make_unique<Scene>("Next", 1, true));
  // Read after the scene change. The kept object lives on, so a surviving tween would move it away
  // from this value.
  float x = kept->transform()->localPosition().x;
  Frames(20);
  EXPECT_EQ(kept->transform()->localPosition().x, x);
  EXPECT_EQ(completed + called, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, EulerRotationModes) {
  struct Case {
    const char* name;
    Vec3 start, end;
    RotateMode mode;
    bool relative;
    float midYaw;  // y angle half way (linear ease), in [0, 360)
  } cases[] = {
      {"fast takes the short way", {0, 350, 0}, {0, 10, 0}, RotateMode::Fast, false, 0},
      {"beyond 360 counts turns", {0, 0, 0}, {0, 720, 0}, RotateMode::FastBeyond360, false, 0},
      {"beyond 360 relative", {0, 90, 0}, {0, 180, 0}, RotateMode::FastBeyond360, true, 180},
      {"fast numeric way", {0, 10, 0}, {0, 350, 0}, RotateMode::Fast, false, 0},
      {"local axis add", {0, 90, 0}, {0, 90, 0}, RotateMode::LocalAxisAdd, false, 135},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    t->SetLocalEulerAngles(c.start);
    float halfwayYaw = -1, thirdYaw = -1;
    Tweens::LocalRotate(t, c.end, 1.0f, c.mode).SetRelative(c.relative).SetEase(Ease::Linear);
    for (int i = 0; i < 10; ++i) {
      // Ten steps of 0.1 s: index 2 is 0.3 of the way and index 4 is half way.
      World::Get().Frame(0.1f);
      float y = t->localEulerAngles().y;
      if (i == 2) thirdYaw = y;
      if (i == 4) halfwayYaw = y;
    }
    // Shifting by half a degree before the wrap keeps angles just under 360 close to 0: 359.98
    // becomes 0.48 and then -0.02, not a miss by 360.
    EXPECT_NEAR(std::fmod(halfwayYaw + 0.5f, 360.0f) - 0.5f, c.midYaw, 0.05f);
    // The additive rows end at the start rotation combined with the given one, the others at the
    // given rotation alone.
    Quat want = c.mode == RotateMode::LocalAxisAdd || c.relative ? Quat::Euler(c.start) * Quat::Euler(c.end)
                                                                 : Quat::Euler(c.end);
    // Compares orientations, since different Euler angles can describe the same one.
    EXPECT_LT(Quat::Angle(t->localRotation(), want), 0.05f);
    // Two full turns look like no movement both half way and at the end, so only a point in
    // between proves the spin.
    if (c.mode == RotateMode::FastBeyond360 && !c.relative) {
      EXPECT_NEAR(thirdYaw, 216, 0.05f);  // 0.3 of 720 degrees
    }
  }
}

TEST_F(TweenTest, LookAtTurnsForwardToThePoint) {
  t->SetPosition({0, 0, 0});
  Tweens::LookAt(t, {10, 0, 0}, 0.1f);
  Frames(2);
  ExpectNear(t->forward(), {1, 0, 0});
}

TEST_F(TweenTest, GenericValuesVirtualFloatAndTargets) {
  // A plain Object with no transform. It is local to the test and reports Object's class instead
  // of registering its own.
  struct Panel : Object {
    const ClassInfo& GetClass() const override { return Object::StaticClass(); }
    float alpha = 1;
    Color tint;
    Vec2 anchor;
  };
  auto panel = std::make_unique<Panel>();
  Panel* p = panel.get();
  // The lambdas hold a bare pointer to the panel. Passing p as the target is what ends the tween
  // when the panel is destroyed.
  Tweens::To(p, [p] { return p->alpha; }, [p](float a) { p->alpha = a; }, 0.0f, 0.25f).SetEase(Ease::Linear);
  Tweens::To(p, [p] { return p->tint; }, [p](Color c) { p->tint = c; }, Color(1, 0, 0, 1), 0.25f);
  Tweens::To(p, [p] { return p->anchor; }, [p](Vec2 v) { p->anchor = v; }, Vec2(0.5f, 0.5f), 0.25f);
  float dissolve = -1;
  // Virtual takes no target itself, so SetTarget ties its life to the panel.
  Tweens::Virtual(0, 1, 0.5f, [&](float v) { dissolve = v; }).SetTarget(p);
  // 0.125 s is half of the 0.25 s tweens and a quarter of the virtual one.
  Frames(1, 0.125f);
  EXPECT_NEAR(p->alpha, 0.5f, 1e-4f);
  EXPECT_NEAR(dissolve, EvaluateEase(kDefaultEase, 0.25f), 1e-4f);  // default ease
  // 0.375 s in total: the three property tweens are over, and the virtual one is at three
  // quarters.
  Frames(2, 0.125f);
  EXPECT_EQ(p->alpha, 0);
  EXPECT_EQ(p->tint, Color(1, 0, 0, 1));
  EXPECT_EQ(p->anchor, Vec2(0.5f, 0.5f));
  EXPECT_TRUE(Tweens::IsTweening(p));  // the virtual float is still going
  panel.reset();                        // its target gone: it ends without touching anything
  Frames(5, 0.125f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, PauseRestartAndBadInput) {
  TweenHandle h = Tweens::LocalMoveX(t, 1, 1).SetEase(Ease::Linear);
  Frames(3);
  h.Pause();
  // Time spent paused must not count, so x stays at 0.3.
  Frames(3);
  EXPECT_NEAR(t->localPosition().x, 0.3f, 1e-4f);
  EXPECT_FALSE(h.IsPlaying());
  h.Restart();
  // Restart writes the start value at once and also lifts the pause; otherwise the ten frames
  // below would leave x at 0.
  EXPECT_EQ(t->localPosition().x, 0);
  Frames(10);
  EXPECT_NEAR(t->localPosition().x, 1, 1e-4f);

  EXPECT_FALSE(Tweens::LocalMove(nullptr, {1, 1, 1}, 1));  // no transform: an empty handle
  TweenHandle zero = Tweens::LocalMoveX(t, 7, 0);         // no duration: ends on its first update
  Frames(1);
  EXPECT_EQ(t->localPosition().x, 7);
  EXPECT_FALSE(zero.IsActive());
}

// An ended tween's record serves the next tween made: the old handle must not reach it.
TEST_F(TweenTest, AHandleOfAnEndedTweenDoesNotReachTheOneMadeAfterIt) {
  TweenHandle old = Tweens::LocalMove(t, {1, 0, 0}, 0.1f);
  // 0.2 s, past the 0.1 s duration, so the first tween's record is free before the next one is
  // made.
  Frames(2);
  ASSERT_FALSE(old.IsActive());
  int completed = 0;
  TweenHandle next = Tweens::LocalMove(t, {5, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  old.Kill();
  // If the stale handle reached the new tween, Kill would stop it short of 5, or this callback
  // would push the count past 1.
  old.OnComplete([&] { completed += 100; });
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(next.IsActive());
  Frames(5);
  EXPECT_EQ(t->localPosition(), Vec3(5, 0, 0));
  EXPECT_EQ(completed, 1);
}
