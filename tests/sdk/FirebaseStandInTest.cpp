// The Firebase stand-in: continuations always on a later main-thread step, remote values with
// their source and the service's typed conversions, and the fetch outcomes of the sandbox.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "sdk/FirebaseApp.h"
#include "sdk/FirebaseRemoteConfig.h"
#include "sdk/Sandbox.h"

using namespace Firebase;
using namespace Firebase::RemoteConfig;

namespace {

// Checks the Firebase tasks, remote values and dependency status that the game code relies on,
// with the server's side set through the sandbox. Nothing here waits on a real clock: work is
// started, Frames advances the world, and only then is the result read. Remote values pass through
// three stages, from defaults to fetched to activated, and a read sees the server's value only
// after the last.
class FirebaseStandInTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::World::Get().Reset(); }
  void TearDown() override { engine::World::Get().Reset(); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::World::Get().Frame(1.0f / 60);
  }
  // Refers to the one default instance, so the tests of this fixture work on the same object and
  // not on fresh ones.
  FirebaseRemoteConfig& rc = FirebaseRemoteConfig::DefaultInstance();
};

TEST_F(FirebaseStandInTest, ContinuationsRunOnALaterFrameEvenForACompletedTask) {
  Task<int> task;
  // Completed before the continuation is attached, the case in which running it inside the call
  // would be most tempting.
  task.Complete(3);
  int seen = 0;
  task.ContinueWithOnMainThread([&](Task<int> t) { seen = t.Result(); });
  EXPECT_EQ(seen, 0) << "never inside the call";
  Frames(1);
  EXPECT_EQ(seen, 3);
}

TEST_F(FirebaseStandInTest, ValuesComeFromDefaultsUntilAFetchIsActivated) {
  // The server's side holds 45 and the defaults below hold 30, so a read tells which one is in
  // force. ShakePunch is missing here on purpose.
  Sandbox::Mutable().remoteConfig.values = {{"InterstitialTimer", 45.0}, {"MaxMeticaRCValue", "metica"}};
  rc.SetDefaultsAsync({{"InterstitialTimer", 30.0}, {"ShakePunch", true}, {"MaxMeticaRCValue", std::string("none")}});
  EXPECT_EQ(rc.GetValue("InterstitialTimer").StringValue(), "30") << "whole numbers without a fraction";
  EXPECT_EQ(rc.GetValue("InterstitialTimer").Source(), ValueSource::DefaultValue);
  // An unknown key is no error; its source shows that neither the server nor a default supplied
  // the value.
  EXPECT_EQ(rc.GetValue("Unknown").Source(), ValueSource::StaticValue);

  bool fetched = false;
  rc.FetchAsync(0).ContinueWithOnMainThread([&](Task<Unit> t) { fetched = t.IsCompleted() && !t.IsFaulted(); });
  Frames(30);
  ASSERT_TRUE(fetched);
  EXPECT_EQ(rc.Info().LastFetchStatus, LastFetchStatus::Success);
  EXPECT_EQ(rc.GetValue("InterstitialTimer").LongValue(), 30) << "fetched, not yet active";
  // Fetching only stores the new values; this call puts them in force, and the frames after it let
  // that finish.
  rc.ActivateAsync();
  Frames(10);
  EXPECT_EQ(rc.GetValue("InterstitialTimer").LongValue(), 45);
  EXPECT_EQ(rc.GetValue("InterstitialTimer").Source(), ValueSource::RemoteValue);
  EXPECT_EQ(rc.GetValue("MaxMeticaRCValue").StringValue(), "metica");
  EXPECT_TRUE(rc.GetValue("ShakePunch").BooleanValue()) << "a parameter the server lacks keeps its default";
}

TEST_F(FirebaseStandInTest, TypedReadsConvertLikeTheServiceOrThrow) {
  struct Case {
    const char* text;
    bool isLong, isDouble, isBool;
  };
  // Spaces around a number are accepted, a fraction is refused as a long, and \"1\" is the one
  // text that converts to all three types. An empty text converts only to a boolean.
  for (Case c : {Case{"45", true, true, false}, Case{" 7 ", true, true, false}, Case{"4.5", false, true, false},
                 Case{"true", false, false, true}, Case{"1", true, true, true}, Case{"soon", false, false, false},
                 Case{"", false, false, true}}) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    ConfigValue v(c.text, ValueSource::RemoteValue);
    auto converts = [](auto read) {
      try {
        read();
        return true;
      } catch (const ValueConversionError&) {
        // Catches just the conversion error; another exception would escape and fail the test.
        return false;
      }
    };
    EXPECT_EQ(converts([&] { v.LongValue(); }), c.isLong);
    EXPECT_EQ(converts([&] { v.DoubleValue(); }), c.isDouble);
    EXPECT_EQ(converts([&] { v.BooleanValue(); }), c.isBool);
  }
}

TEST_F(FirebaseStandInTest, FetchOutcomesOfTheSandbox) {
  struct Case {
    const char* fetch;
    TaskStatus task;
    LastFetchStatus status;
  };
  // In the pending case the task runs to completion while the fetch status stays Pending, so a
  // finished task alone does not prove that values arrived.
  for (Case c : {Case{"faulted", TaskStatus::Faulted, LastFetchStatus::Failure},
                 Case{"throttled", TaskStatus::Faulted, LastFetchStatus::Failure},
                 Case{"canceled", TaskStatus::Canceled, LastFetchStatus::Failure},
                 Case{"pending", TaskStatus::RanToCompletion, LastFetchStatus::Pending}}) {
    SCOPED_TRACE(c.fetch);
    engine::World::Get().Reset();
    Sandbox::Mutable().remoteConfig.fetch = c.fetch;
    Sandbox::Mutable().remoteConfig.fetchSeconds = 1.0;
    Task<Unit> task = rc.FetchAsync(0);
    // 30 frames are 0.5 s, half of the 1 s fetch. With the 40 below it comes to about 1.17 s, past
    // its end.
    Frames(30);
    EXPECT_FALSE(task.IsCompleted()) << "a slow fetch is still running";
    Frames(40);
    EXPECT_EQ(task.Status(), c.task);
    EXPECT_EQ(rc.Info().LastFetchStatus, c.status);
  }
  // Read after the loop, so it concerns the last case: the reasons of the failed fetches before it
  // must not linger.
  EXPECT_EQ(rc.Info().LastFetchFailureReason, FetchFailureReason::Invalid) << "pending leaves no reason";
}

TEST_F(FirebaseStandInTest, DependencyCheckAnswersWithTheSandboxStatus) {
  // A text that names no known status has to come out as UnavailableOther. The variable starts as
  // Available, so a continuation that never ran would fail the test.
  Sandbox::Mutable().firebase.dependencyStatus = "NotAStatus";
  DependencyStatus answer = DependencyStatus::Available;
  FirebaseApp::CheckAndFixDependenciesAsync().ContinueWithOnMainThread([&](Task<DependencyStatus> t) { answer = t.Result(); });
  Frames(10);
  EXPECT_EQ(answer, DependencyStatus::UnavailableOther);
  EXPECT_FALSE(FirebaseApp::IsReady());
}

}  // namespace
