// Routines on components: waits on scaled and real time, the owner's lifetime rules, nesting,
// stopping, and waits on conditions, other routines and operations.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routines/Routine.h"

using namespace engine;

namespace routines_test {

// All routines of one Runner append to the same log, so the tests can check the order in which
// their steps interleave as well as that they ran.
class Runner : public Behaviour {
  SMK_CLASS(Runner, Behaviour)
 public:
  std::vector<std::string> log;
  // A member rather than a temporary, so several waits and several routines can await the very
  // same object.
  WaitForSeconds pointOne{0.1f};

  // Takes n frames to finish: Steps(2) logs step0 when started, step1 in the first frame and end
  // in the second.
  Routine Steps(int n) {
    for (int i = 0; i < n; ++i) {
      log.push_back("step" + std::to_string(i));
      co_await NextFrame();
    }
    log.push_back("end");
  }
  // The name is taken by value so that the coroutine frame owns it; it is read again after the
  // wait, when a referenced string might be gone.
  Routine Child(std::string name) {
    log.push_back(name + ".in");
    co_await NextFrame();
    log.push_back(name + ".out");
  }
  Routine Parent() {
    log.push_back("parent.in");
    co_await Child("a");
    log.push_back("parent.mid");
    co_await Instant();
    log.push_back("parent.out");
  }
  // Never suspends, so awaiting it must not cost the parent a frame.
  Routine Instant() {
    log.push_back("instant");
    co_return;
  }
  Routine Reuse() {
    co_await pointOne;
    log.push_back("first");
    co_await pointOne;
    log.push_back("second");
  }
};

// An operation that finishes only when the test sets its flag, which lets a test prove that a
// routine is really waiting on it.
class FakeOperation : public AsyncOperation {
 public:
  bool done = false;
  bool isDone() const override { return done; }
  float progress() const override { return done ? 1.0f : 0.5f; }
};

// Not an AsyncOperation, but it has isDone(): scene loads look like this.
struct PlainLoad {
  bool done = false;
  bool isDone() const { return done; }
};

}  // namespace routines_test
using namespace routines_test;

SMK_REGISTER(Runner, "Tests.Routines.Runner") {}

class RoutineTest : public ::testing::Test {
 protected:
  // Also called by hand inside the table-driven tests, to give each case a new world, object and
  // runner.
  void SetUp() override {
    World::Get().Reset();
    obj = SceneObject::Create("Runner");
    runner = obj->AddComponent<Runner>();
  }
  void TearDown() override { World::Get().Reset(); }
  // Frames of `dt` until the log has `entry` or `maxFrames` ran; returns frames run (or -1).
  int FramesUntil(const std::string& entry, float dt, int maxFrames = 200) {
    // The log is looked at only after a frame has run, so an entry that was already there still
    // gives 1. The runner must be alive throughout, since its log is read each time.
    for (int f = 1; f <= maxFrames; ++f) {
      World::Get().Frame(dt);
      for (auto& e : runner->log)
        if (e == entry) return f;
    }
    return -1;
  }
  SceneObject* obj = nullptr;
  Runner* runner = nullptr;
};

TEST_F(RoutineTest, BodyRunsAtOnceUpToFirstWaitThenOnceAFrame) {
  RoutineHandle h = StartRoutine(runner, runner->Steps(2));
  // StartRoutine itself runs the body up to its first wait, before any frame.
  EXPECT_EQ(runner->log, (std::vector<std::string>{"step0"}));
  EXPECT_TRUE(h.IsRunning());
  World::Get().Frame(0.016f);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"step0", "step1"}));
  World::Get().Frame(0.016f);
  EXPECT_EQ(runner->log.back(), "end");
  EXPECT_FALSE(h.IsRunning());
  // A handle stays true after its routine has ended; it is false only when it never referred to
  // one, as after a refused start. IsRunning is the test for being alive.
  EXPECT_TRUE(static_cast<bool>(h));
  EXPECT_EQ(RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, ScaledAndRealWaitsAtTimeScaleOneAndZero) {
  struct Case {
    const char* name;
    bool realtime;
    float timeScale;
    int expectedFrames;  // frames of 0.25 s until a 1 s wait ends; -1: never
  } cases[] = {
      {"scaled, scale 1", false, 1.0f, 4},
      {"real, scale 1", true, 1.0f, 4},
      {"scaled, scale 0", false, 0.0f, -1},
      {"real, scale 0", true, 0.0f, 4},
      {"scaled, scale 0.5", false, 0.5f, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Time::timeScale = c.timeScale;
    bool realtime = c.realtime;
    // The lambda is passed, not the result of calling it. Captures of a coroutine lambda live in
    // the closure and not in the coroutine frame, so the closure has to stay alive across every
    // wait.
    StartRoutine(runner, [r = runner, realtime]() -> Routine {
      if (realtime)
        co_await WaitForSecondsRealtime(1.0f);
      else
        co_await WaitForSeconds(1.0f);
      r->log.push_back("done");
    });
    EXPECT_EQ(FramesUntil("done", 0.25f, 40), c.expectedFrames);
  }
}

TEST_F(RoutineTest, WaitObjectsAreReusable) {
  StartRoutine(runner, runner->Reuse());
  StartRoutine(runner, runner->Reuse());  // the same wait object shared by two routines
  // Each 0.1 s wait takes two frames of 0.05 s, so two in a row take four. The count below shows
  // that both routines got there in the same frame, so sharing the wait object did not disturb
  // either one.
  EXPECT_EQ(FramesUntil("second", 0.05f), 4);
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "second"), 2);
}

TEST_F(RoutineTest, EndsWhenItsObjectIsDeactivatedOrDestroyed) {
  enum class How { DeactivateObject, DeactivateParent, DestroyObject, DestroyComponent, DisableComponentOnly };
  struct Case {
    const char* name;
    How how;
    bool keepsRunning;
  } cases[] = {
      {"deactivate object", How::DeactivateObject, false},
      {"deactivate parent", How::DeactivateParent, false},
      {"destroy object", How::DestroyObject, false},
      {"destroy component", How::DestroyComponent, false},
      {"disable component", How::DisableComponentOnly, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    SceneObject* parent = SceneObject::Create("Parent");
    obj->transform()->SetParent(parent->transform());
    // Far more steps than the frames run here, so if the routine ends, the change made by the case
    // ended it.
    RoutineHandle h = StartRoutine(runner, runner->Steps(100));
    World::Get().Frame(0.016f);
    ASSERT_EQ(runner->log.size(), 2u);
    switch (c.how) {
      case How::DeactivateObject: obj->SetActive(false); break;
      case How::DeactivateParent: parent->SetActive(false); break;
      case How::DestroyObject: DestroyImmediate(obj); break;
      case How::DestroyComponent: DestroyImmediate(runner); break;
      case How::DisableComponentOnly: runner->SetEnabled(false); break;
    }
    // The runner's log may not be read once the runner is destroyed, so 0 marks those cases. A
    // live runner has two entries by now, so the two meanings cannot clash.
    size_t before = c.how == How::DestroyObject || c.how == How::DestroyComponent ? 0 : runner->log.size();
    EXPECT_EQ(h.IsRunning(), c.keepsRunning);  // at once, not only after the next step
    World::Get().Frame(0.016f);
    World::Get().Frame(0.016f);
    EXPECT_EQ(h.IsRunning(), c.keepsRunning);
    if (before) {
      EXPECT_EQ(runner->log.size() > before, c.keepsRunning);
    }
    if (c.how == How::DeactivateObject || c.how == How::DeactivateParent) {
      // Reactivating does not bring it back.
      obj->SetActive(true);
      // Both objects are switched on so that the same lines serve both cases; one of them is
      // active already.
      parent->SetActive(true);
      World::Get().Frame(0.016f);
      EXPECT_EQ(runner->log.size(), before);
    }
  }
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
  obj->SetActive(false);
  LogCapture cap;
  // Stays false only if the body was never entered, not even the part before a first wait.
  bool ran = false;
  RoutineHandle h = StartRoutine(runner, [&ran]() -> Routine {
    ran = true;
    co_return;
  });
  EXPECT_FALSE(h);
  EXPECT_FALSE(ran);
  EXPECT_EQ(cap.Count(LogLevel::Warning, "inactive"), 1);
  EXPECT_EQ(RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, BelongsToTheOwnerNotToWhoStartedIt) {
  SceneObject* other = SceneObject::Create("Other");
  Runner* starter = other->AddComponent<Runner>();
  (void)starter;
  // "starter" asks, "runner" runs it: deactivating the starter changes nothing.
  RoutineHandle h = StartRoutine(runner, runner->Steps(100));
  other->SetActive(false);
  World::Get().Frame(0.016f);
  EXPECT_TRUE(h.IsRunning());
  obj->SetActive(false);
  World::Get().Frame(0.016f);
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, AwaitedChildRunsInsideItsParent) {
  StartRoutine(runner, runner->Parent());
  EXPECT_EQ(runner->log, (std::vector<std::string>{"parent.in", "a.in"}));
  // One frame finishes the child and resumes the parent, which then runs through Instant to its
  // own end. Neither return to the parent costs an extra frame.
  World::Get().Frame(0.016f);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"parent.in", "a.in", "a.out", "parent.mid", "instant", "parent.out"}));
  EXPECT_EQ(RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, StopEndsAtOnceAndStopAllOnlyTouchesTheOwner) {
  SceneObject* other = SceneObject::Create("Other");
  Runner* second = other->AddComponent<Runner>();
  RoutineHandle a = StartRoutine(runner, runner->Steps(100));
  RoutineHandle b = StartRoutine(runner, runner->Steps(100));
  // The same kind of routine on another component, to show that stopping all of the first runner's
  // routines leaves it alone.
  RoutineHandle c = StartRoutine(second, second->Steps(100));
  StopRoutine(a);
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(b.IsRunning());
  StopAllRoutines(runner);
  EXPECT_FALSE(b.IsRunning());
  EXPECT_TRUE(c.IsRunning());
  // Two entries, the step0 of each stopped routine; neither may add another.
  size_t n = runner->log.size();
  World::Get().Frame(0.016f);
  EXPECT_EQ(runner->log.size(), n);
  StopRoutine(a);             // stopping twice is harmless
  StopRoutine(RoutineHandle());
  EXPECT_EQ(RunningRoutineCount(second), 1);
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
  // The body needs its own handle, which exists only once StartRoutine has returned. The shared
  // pointer gives it a place that is filled in later.
  auto handle = std::make_shared<RoutineHandle>();
  *handle = StartRoutine(runner, [r = runner, handle]() -> Routine {
    // This wait must come first: until StartRoutine returns, the shared handle is still empty and
    // stopping it would do nothing.
    co_await NextFrame();
    StopRoutine(*handle);
    // Still runs, because stopping cannot cut off code that is executing; it takes effect when the
    // body next suspends.
    r->log.push_back("after stop");
    co_await NextFrame();
    r->log.push_back("never");
  });
  World::Get().Frame(0.016f);
  World::Get().Frame(0.016f);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"after stop"}));
  EXPECT_FALSE(handle->IsRunning());
}

TEST_F(RoutineTest, ConditionsOtherRoutinesAndOperations) {
  bool flag = false;
  auto op = std::make_shared<FakeOperation>();
  PlainLoad plain;
  PlainLoad* load = &plain;
  RoutineHandle steps = StartRoutine(runner, runner->Steps(3));
  // One routine passes through each kind of wait in turn, so every log entry shows that the wait
  // before it has ended and the next has begun.
  StartRoutine(runner, [r = runner, &flag, op, steps, load]() -> Routine {
    co_await WaitUntil([&flag] { return flag; });
    r->log.push_back("flag set");
    co_await WaitWhile([&flag] { return flag; });
    r->log.push_back("flag cleared");
    co_await steps;
    r->log.push_back("steps over");
    co_await op;
    r->log.push_back("op done");
    co_await load;
    r->log.push_back("load done");
    co_await static_cast<const FakeOperation*>(nullptr);  // null: nothing to wait for
    r->log.push_back("null op");
  });
  World::Get().Frame(0.016f);
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "flag set"), 0);
  flag = true;
  EXPECT_EQ(FramesUntil("flag set", 0.016f, 3), 1);
  flag = false;
  EXPECT_EQ(FramesUntil("flag cleared", 0.016f, 3), 1);
  // Steps(3) logs its end in the same frame that clears the flag, so this wait may begin on a
  // routine that is already over. Only its ending is checked, not the frame.
  EXPECT_NE(FramesUntil("steps over", 0.016f, 10), -1);
  // Three frames without the entry: the operation is not done, so the routine must stay put.
  EXPECT_EQ(FramesUntil("op done", 0.016f, 3), -1);
  op->done = true;
  EXPECT_EQ(FramesUntil("op done", 0.016f, 3), 1);
  EXPECT_EQ(FramesUntil("load done", 0.016f, 3), -1);
  plain.done = true;
  EXPECT_EQ(FramesUntil("load done", 0.016f, 3), 1);
  // Awaiting the null operation took no further frame: its entry follows "load done" within the
  // same one.
  EXPECT_EQ(runner->log.back(), "null op");
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithAnError) {
  LogCapture cap;
  RoutineHandle h = StartRoutine(runner, [r = runner]() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("boom");
    r->log.push_back("never");
  });
  World::Get().Frame(0.016f);
  EXPECT_FALSE(h.IsRunning());
  // The exception does not escape from Frame; its message is logged as an error and only the
  // routine ends.
  EXPECT_EQ(cap.Count(LogLevel::Error, "boom"), 1);
  EXPECT_TRUE(runner->log.empty());
}

TEST_F(RoutineTest, StartedDuringAFrameResumesInTheNextOne) {
  // A routine started by another routine, in the routine phase, is not stepped in that phase.
  StartRoutine(runner, [r = runner]() -> Routine {
    co_await NextFrame();
    StartRoutine(r, r->Steps(2));
  });
  World::Get().Frame(0.016f);
  // The inner routine ran to its first wait when it was started. A second step in the same phase
  // would have added step1 here.
  EXPECT_EQ(runner->log, (std::vector<std::string>{"step0"}));
  World::Get().Frame(0.016f);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"step0", "step1"}));
}

TEST_F(RoutineTest, ResetEndsEverything) {
  StartRoutine(runner, runner->Steps(100));
  World::Get().Reset();
  EXPECT_EQ(RunningRoutineCount(), 0);
}

// The state and frame of an ended routine serve the next one started: the old handle must not
// reach the new routine.
TEST_F(RoutineTest, AHandleOfAnEndedRoutineDoesNotReachTheOneStartedAfterIt) {
  RoutineHandle old = StartRoutine(runner, runner->Steps(1));
  World::Get().Frame(0.016f);
  ASSERT_FALSE(old.IsRunning());
  // The first routine left an "end" in the log, which FramesUntil would otherwise find after a
  // single frame.
  runner->log.clear();
  RoutineHandle next = StartRoutine(runner, runner->Steps(3));
  // Must do nothing: the old handle's routine is over, and the new one may occupy the same
  // storage.
  StopRoutine(old);
  EXPECT_FALSE(old.IsRunning());
  EXPECT_TRUE(next.IsRunning());
  EXPECT_EQ(FramesUntil("end", 0.016f), 3);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"step0", "step1", "step2", "end"}));
}
