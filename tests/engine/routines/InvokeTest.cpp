// Named delayed calls and real-time timers.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routines/Invoke.h"
#include "engine/routines/Timers.h"

using namespace engine;

namespace routines_test {
// Target component whose counters record which calls got through. Its methods are reached by the
// name strings registered below, not by direct calls.
class Callee : public Behaviour {
  SMK_CLASS(Callee, Behaviour)
 public:
  int pings = 0;
  int pongs = 0;
  void Ping() { ++pings; }
  void Pong() { ++pongs; }
  void Takes(int) {}
  // Cancels its own repeating call from inside that call, so the scheduler has to cope with its
  // entry being removed while it is being run.
  void SelfCancel() {
    ++pings;
    CancelInvoke(this, "SelfCancel");
  }
};
}  // namespace routines_test
using namespace routines_test;

SMK_REGISTER(Callee, "Tests.Routines.Callee") {
  r.Method("Ping", &Callee::Ping);
  r.Method("Pong", &Callee::Pong);
  // Registered even though it cannot be invoked: the refusal in the bad-request test must come
  // from its parameter, not from an unknown name.
  r.Method("Takes", &Callee::Takes);
  r.Method("SelfCancel", &Callee::SelfCancel);
}

class InvokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    obj = SceneObject::Create("Callee");
    c = obj->AddComponent<Callee>();
  }
  void TearDown() override { World::Get().Reset(); }
  // The default step of 0.25 s has an exact binary form, so due times such as 0.5 and 1.5 are met
  // on the expected frame without rounding drift.
  void Frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) World::Get().Frame(dt);
  }
  SceneObject* obj = nullptr;
  Callee* c = nullptr;
};

TEST_F(InvokeTest, PendingCallsOfOneNameAccumulateAndCancelByName) {
  EXPECT_TRUE(Invoke(c, "Ping", 0.5f));
  EXPECT_TRUE(Invoke(c, "Ping", 0.5f));
  EXPECT_TRUE(Invoke(c, "Ping", 1.0f));
  EXPECT_TRUE(Invoke(c, "Pong", 0.5f));
  EXPECT_TRUE(IsInvoking(c, "Ping"));
  Frames(1);
  EXPECT_EQ(c->pings, 0);
  Frames(1);  // t = 0.5
  EXPECT_EQ(c->pings, 2);
  EXPECT_EQ(c->pongs, 1);
  // Two of the three pings have fired; this removes the one due at 1.0. The four frames below run
  // on to t = 1.5, well past it.
  CancelInvoke(c, "Ping");
  EXPECT_FALSE(IsInvoking(c, "Ping"));
  Frames(4);
  EXPECT_EQ(c->pings, 2);
}

TEST_F(InvokeTest, CancelAllAndRepeating) {
  EXPECT_TRUE(InvokeRepeating(c, "Ping", 0.5f, 0.5f));
  Invoke(c, "Pong", 2.0f);
  Frames(6);  // t = 1.5: calls at 0.5, 1.0, 1.5
  EXPECT_EQ(c->pings, 3);
  // Without a name every pending call of the component goes: the repeating Ping and also the Pong
  // that was due at 2.0.
  CancelInvoke(c);
  EXPECT_FALSE(IsInvoking(c));
  Frames(8);
  EXPECT_EQ(c->pings, 3);
  EXPECT_EQ(c->pongs, 0);
}

TEST_F(InvokeTest, ScaledTimeFiresOnInactiveObjectsEndsWithTheComponent) {
  Time::timeScale = 0;
  Invoke(c, "Ping", 0.1f);
  Frames(10);
  EXPECT_EQ(c->pings, 0);  // scaled time stands still
  Time::timeScale = 1;
  obj->SetActive(false);
  Frames(1);
  EXPECT_EQ(c->pings, 1);  // fires although the object is inactive

  Invoke(c, "Ping", 0.1f);
  // Taken before the destruction, so the component can still be asked about afterwards without
  // using the raw pointer.
  Ref<Callee> ref(c);
  DestroyImmediate(obj);
  Frames(2);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(IsInvoking(ref.get()));
}

TEST_F(InvokeTest, BadRequestsWarnAndScheduleNothing) {
  struct Case {
    const char* name;
    std::function<bool()> call;
  } cases[] = {
      {"unknown method", [this] { return Invoke(c, "Nope", 1); }},
      {"method with an argument", [this] { return Invoke(c, "Takes", 1); }},
      {"no component", [] { return Invoke(nullptr, "Ping", 1); }},
      {"zero period", [this] { return InvokeRepeating(c, "Ping", 0, 0); }},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.name);
    // A new capture for each case, so the count of one warning belongs to that case alone.
    LogCapture cap;
    EXPECT_FALSE(k.call());
    EXPECT_EQ(cap.Entries().size(), 1u);
    EXPECT_EQ(cap.Entries()[0].level, LogLevel::Warning);
    EXPECT_FALSE(IsInvoking(c));
  }
}

TEST_F(InvokeTest, ACallScheduledByACallWaitsForALaterFrame) {
  // Would be due at 0.25, 0.5 and 0.75; the first call cancels the rest, which leaves one ping
  // after three frames.
  InvokeRepeating(c, "SelfCancel", 0.25f, 0.25f);
  Frames(3);
  EXPECT_EQ(c->pings, 1);
}

TEST_F(InvokeTest, TimersRealTimeIgnoresTheTimeScale) {
  Time::timeScale = 0;
  int real = 0, scaled = 0;
  TimerHandle r = Timers::After(0.75f, [&] { ++real; });
  // The last argument selects scaled time; the timers that leave it out run on real time.
  Timers::After(0.75f, [&] { ++scaled; }, false);
  // Adds 100 rather than 1, so a cancelled timer that fired anyway could not be mistaken for the
  // expected call.
  TimerHandle cancelled = Timers::After(0.5f, [&] { real += 100; });
  Timers::Cancel(cancelled);
  Frames(2);
  EXPECT_TRUE(Timers::IsPending(r));
  Frames(1);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(scaled, 0);
  EXPECT_FALSE(Timers::IsPending(r));
  Time::timeScale = 1;
  Frames(3);
  EXPECT_EQ(scaled, 1);
  EXPECT_EQ(real, 1);
}

TEST_F(InvokeTest, TimersSurviveSceneChangesAndOwnedOnesEndWithTheOwner) {
  int plain = 0, owned = 0;
  Timers::After(0.5f, [&] { ++plain; });
  Timers::After(c, 0.5f, [&] { ++owned; });
  // The unowned timer must outlive this change, while the one owned by the component must vanish
  // without firing.
  World::Get().SetActiveScene(std::make_unique<Scene>("Next", 1, true));  // destroys obj
  Frames(3);
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(owned, 0);
  EXPECT_EQ(Timers::PendingCount(), 0);
}
