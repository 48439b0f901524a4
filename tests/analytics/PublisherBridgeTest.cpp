// The publisher bridge: scenes reported to the library, the handler and waiting time on their
// schedule, the one-time statistics flag, and a missing library.
#include "analytics/UseOfPrefListner.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {

// Drives the bridge component through whole frames and judges it by the rows left in the journal
// under the library's name. Start() puts the component on a new object in the world that the
// fixture has emptied, and a test then runs frames, changes scenes or begins a second launch.
// Sandbox settings have to be in place before Start().
class PublisherBridgeTest : public AnalyticsTest {
 protected:
  void Start() { engine::SceneObject::Create("UseOfPrefListner")->AddComponent<UseOfPrefListner>(); }
};

TEST_F(PublisherBridgeTest, SetHandlerReachesTheLibraryFourTimesInTheFirstThreeSeconds) {
  Start();
  // 183 frames, three more than the 180 that make up three seconds, so the call due at 3.0 falls
  // inside the run.
  RunSeconds(3.05);
  std::vector<std::string> calls;
  std::vector<double> times;
  for (const Journal::Row& r : Rows("Fernwick"))
    if (r.call == "SetHandler" || r.call == "updateWaitTime") {
      calls.push_back(r.call);
      times.push_back(r.time);
    }
  ASSERT_EQ(calls, (std::vector<std::string>{"SetHandler", "updateWaitTime", "SetHandler", "SetHandler", "SetHandler"}));
  // The tolerance of 0.02 is slightly more than one frame of 1/60 s, about 0.0167.
  EXPECT_NEAR(times[0], 0.0, 0.02);
  EXPECT_NEAR(times[1], 1.0, 0.02);
  EXPECT_NEAR(times[2], 1.0, 0.02);
  EXPECT_NEAR(times[3], 2.0, 0.02);
  EXPECT_NEAR(times[4], 3.0, 0.02);
  EXPECT_EQ(Args(Rows("Fernwick", "updateWaitTime")[0])["time"], 2300);
  RunSeconds(2);
  EXPECT_EQ(Rows("Fernwick", "SetHandler").size(), 4u) << "nothing after the third second";
}

TEST_F(PublisherBridgeTest, EverySceneIsReportedOnceWithMinusTwoForTheLevels) {
  Start();
  engine::World::Get().SetActiveScene(std::make_unique<engine::Scene>("Game", 1, true));
  engine::World::Get().SetActiveScene(std::make_unique<engine::Scene>("Other", 2, true));
  auto reports = Rows("Fernwick", "CurrentLoadedScene");
  // The first report comes before both scene changes, so two new scenes give three rows, and the
  // named ones start at index 1.
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[1].name, "Game");
  EXPECT_EQ(reports[2].name, "Other");
  for (const Journal::Row& r : reports) {
    EXPECT_EQ(Args(r)["loadedLevel"], "-2");
    EXPECT_EQ(Args(r)["unlockedLevels"], "-2");
  }
}

TEST_F(PublisherBridgeTest, StatisticsFlagIsWrittenOnTheFirstLaunchOnly) {
  for (int launch = 1; launch <= 2; ++launch) {
    SCOPED_TRACE("launch " + std::to_string(launch));
    engine::World::Get().Reset();
    // Dir() returns the same folder in both passes, which is how the second launch finds the flag
    // saved by the first: getInt gives 0, then 1.
    Sandbox::Load(Dir());  // the library keeps its preferences in the data folder
    Start();
    auto reads = Rows("Fernwick", "getInt", "isSavedStatistis");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(Args(reads[0])["result"], launch == 1 ? 0 : 1);
    EXPECT_EQ(Rows("Fernwick", "putInt", "isSavedStatistis").size(), launch == 1 ? 1u : 0u);
    EXPECT_EQ(Rows("Fernwick", "apply").size(), launch == 1 ? 1u : 0u);
  }
}

TEST_F(PublisherBridgeTest, WithoutTheLibraryEveryInitializerCallIsSkipped) {
  Sandbox::Mutable().publisher.libraryAvailable = false;
  Start();
  RunSeconds(3.1);
  // 3.1 seconds cover the whole schedule, so a SetHandler or updateWaitTime call would have shown
  // up among these rows by now.
  for (const Journal::Row& r : Rows("Fernwick"))
    EXPECT_TRUE(r.call == "getInstance" || r.call == "getInt" || r.call == "putInt" || r.call == "apply") << r.call;
}

}  // namespace
