// The connectivity watcher: when the offline cover shows and hides, the start-up report,
// retry while a check is pending, and the sandbox's forced offline time.
#include "engine/core/Log.h"
#include "engine/routines/Routine.h"
#include "menus/CheckInternet.h"
#include "tests/menus/MenusFixture.h"

using namespace menus_test;
using Managers::CheckInternet;
using Connection = CheckInternet::InternetConnection;

namespace {

// Drives a connectivity watcher through simulated seconds and checks when it covers the screen and
// when it checks again. Make builds the watcher with a hidden cover, and a test then runs frames,
// flips online, and reads the cover, the watcher's fields and the journal. The reachability hook
// reads online at the moment of the call, so a change shows at the watcher's next check. Expected
// moments are mostly absolute times since the launch, so a test calls Make before it runs any
// frames.
class CheckInternetTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    MakeAnalytics();
    // The hook is static and captures this fixture, so TearDown has to clear it before the fixture
    // is destroyed.
    CheckInternet::DeviceReachability = [this] { return online; };
  }
  void TearDown() override {
    CheckInternet::DeviceReachability = nullptr;
    MenusTest::TearDown();
  }
  CheckInternet* Make() {
    engine::SceneObject* o = engine::SceneObject::Create("KeptMenus");
    // Kept inactive until the cover is assigned, so panelToShow is set before the watcher goes
    // live.
    o->SetActive(false);
    auto* cover = engine::SceneObject::Create("OfflineCover", o->transform());
    cover->SetActive(false);
    watcher = o->AddComponent<CheckInternet>();
    watcher->panelToShow = cover;
    o->SetActive(true);
    return watcher;
  }
  bool Cover() const { return watcher->IsCoverShown(); }

  bool online = true;
  CheckInternet* watcher = nullptr;
};

TEST_F(CheckInternetTest, OfflineAtStartShowsTheCoverAtTheFirstCheckFiveSecondsIn) {
  online = false;
  Make();
  RunSeconds(4.8);
  EXPECT_FALSE(Cover());
  // SecondsUntil returns -1 when its limit passes, so a result of 0 or more means the cover did
  // appear.
  double t = SecondsUntil([&] { return Cover(); }, 1);
  EXPECT_GE(t, 0);
  EXPECT_NEAR(engine::Time::realtimeSinceStartup, 5.0, 0.05);
  RunSeconds(0.1);
  EXPECT_EQ(Journaled("Firebase", "LogEvent", "Internet_NotConnected_at_Start"), 1);

  EXPECT_EQ(watcher->currentConnection, Connection::NotConnected);
  EXPECT_FALSE(watcher->_running) << "offline: only retry starts a check";
}

TEST_F(CheckInternetTest, GoingOfflineShowsTheCoverAtTheNextCheckWithinTenSecondsAndRetryHidesIt) {
  Make();
  RunSeconds(6);
  EXPECT_FALSE(Cover());
  EXPECT_EQ(watcher->_waitTime, 10);
  online = false;
  const double wentOffline = engine::Time::realtimeSinceStartup;
  // The 5 s check passed while online, so the next falls at 15 s, 9 s after the device went
  // offline at 6 s.
  double t = SecondsUntil([&] { return Cover(); }, 11);
  ASSERT_GE(t, 0);
  EXPECT_LE(engine::Time::realtimeSinceStartup - wentOffline, 10.0);
  EXPECT_NEAR(engine::Time::realtimeSinceStartup, 15.0, 0.05) << "checks at 5 s, then every 10 s";
  EXPECT_EQ(watcher->currentConnection, Connection::NotConnected);
  EXPECT_EQ(Journaled("Firebase", "LogEvent", "Internet_Not_Connected_InGame"), 1);
  EXPECT_EQ(Journaled("Firebase", "LogEvent", "Internet_Connected_at_Start"), 1);

  // the next check only comes from retry
  RunSeconds(12);
  EXPECT_TRUE(Cover());
  online = true;
  // Longer than the 10 s interval: a loop still running would have seen the device back and hidden
  // the cover.
  RunSeconds(12);
  EXPECT_TRUE(Cover()) << "offline: no checks until retry";
  watcher->Retry();
  EXPECT_TRUE(watcher->_retryClicked);
  double back = SecondsUntil([&] { return !Cover(); }, 1);
  EXPECT_NEAR(back, 0.1, 0.03);
  EXPECT_EQ(watcher->currentConnection, Connection::Connected);
  EXPECT_FALSE(watcher->_retryClicked);
  EXPECT_TRUE(watcher->_running) << "online again: checking every 10 s";
}

TEST_F(CheckInternetTest, RetryWhileACheckIsPendingDoesNothing) {
  online = false;
  Make();
  RunSeconds(5.2);
  ASSERT_TRUE(Cover());
  watcher->Retry();
  ASSERT_TRUE(watcher->_running);
  EXPECT_EQ(engine::RunningRoutineCount(watcher), 1);
  // The pending check has already begun its short wait, so this value does not delay it; it only
  // shows whether the ignored retries write the field.
  watcher->_waitTime = 7;  // a second check would wait this long
  watcher->Retry();
  watcher->Retry();
  EXPECT_EQ(engine::RunningRoutineCount(watcher), 1);
  EXPECT_EQ(watcher->_waitTime, 7) << "ignored: nothing changed";
  RunSeconds(0.2);
  EXPECT_TRUE(Cover());
  EXPECT_FALSE(watcher->_running);
  EXPECT_FALSE(watcher->_retryClicked);
  EXPECT_EQ(engine::RunningRoutineCount(watcher), 0);
}

TEST_F(CheckInternetTest, TheTimingIgnoresTheGamesTimeScale) {
  online = false;
  // Set after SetUp, which puts the scale back to 1. At 0, a timer on scaled time would never
  // reach 5 s.
  engine::Time::timeScale = 0;
  Make();
  double t = SecondsUntil([&] { return Cover(); }, 6);
  EXPECT_NEAR(t, 5.0, 0.05);
}

TEST_F(CheckInternetTest, TheSandboxForcesTheDeviceOfflineForAWhile) {
  ASSERT_TRUE(Sandbox::LoadFromText(R"({"connectivity": {"offline": true, "fromSeconds": 8, "forSeconds": 20}})", "test"));
  Make();
  RunSeconds(7);
  EXPECT_TRUE(CheckInternet::IsReachable());
  RunSeconds(1.5);
  EXPECT_FALSE(CheckInternet::IsReachable());
  // The forced window runs from 8 s to 28 s. The 5 s check came before it, so the cover waits for
  // the check at 15 s.
  double t = SecondsUntil([&] { return Cover(); }, 10);
  EXPECT_NEAR(engine::Time::realtimeSinceStartup, 15.0, 0.05) << t;
  RunSeconds(14);  // past 28 s: the device is back
  EXPECT_TRUE(CheckInternet::IsReachable());
  watcher->Retry();
  RunSeconds(0.2);
  EXPECT_FALSE(Cover());
}

TEST_F(CheckInternetTest, ABadConnectivitySectionIsRefusedWithAnError) {
  ASSERT_TRUE(Sandbox::LoadFromText(R"({"connectivity": {"offline": "yes"}})", "test"));
  // The load accepts the text; the section is judged when IsReachable reads it, so the capture can
  // start here.
  engine::LogCapture log;
  EXPECT_TRUE(CheckInternet::IsReachable());
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Sandbox: the connectivity section is refused"), 1);
}

}  // namespace
