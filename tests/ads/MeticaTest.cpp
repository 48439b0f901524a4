// The Metica layer: the retry schedules, view placement, a rewarded show with no ad, the config
// checks, and the fall-back to MAX when a Metica launch cannot start Metica.
#include <filesystem>
#include <fstream>

#include "ads/metica/MeticaAdsManager.h"
#include "ads/metica/MeticaAdsRunner.h"
#include "engine/data/Resources.h"
#include "tests/ads/AdsFixture.h"

using namespace MeticaIntegration;

namespace {

// Runs the Metica ad layer against sandbox services on simulated time and checks what they
// recorded: retry rows, SDK calls, callbacks, and which SDK started in the end. The fixture points
// the resource root at a temporary directory, so a test decides through Config, before
// MeticaLaunch, what configuration exists. The root outlives a test, so TearDown restores the old
// one before deleting the directory.
class MeticaTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    old_ = engine::Resources::Root();
    root_ = TempDir("smk-ads-metica");
    engine::Resources::SetRoot(root_);
  }
  void TearDown() override {
    AdsTest::TearDown();
    engine::Resources::SetRoot(old_);
    std::filesystem::remove_all(root_);
  }
  // The extra fields are pasted as raw text inside the fields object, so they must be empty or
  // begin with a comma. The empty-key case appends a second ApiKey and counts on the later one
  // winning.
  void Config(const std::string& extraFields) {
    std::ofstream(root_ / "MeticaAdsConfig.asset.json")
        << R"({"class":"MeticaAdsConfig","fields":{"AppId":"app","ApiKey":"key","MaxSdkKey":"max",)"
        << R"("AndroidInterstitial":"mi","AndroidRewarded":"mr","AndroidBanner":"mb","AndroidMRec":"mm")" << extraFields
        << "}}";
  }
  // A Metica launch with consent outside the EEA.
  void MeticaLaunch() {
    MeticaAdsRunner::Bootstrap();
    // Saved before PrimaryAdNetwork::Bootstrap, which resolves at once from a saved group and
    // would otherwise wait for a remote answer.
    PrimaryAdNetwork::SetSavedChoice(1);
    PrimaryAdNetwork::Bootstrap();
    Ads_().consent.region = "other";
    Launch();
  }
  std::vector<double> Delays(const std::string& what) {
    std::vector<double> out;
    for (const auto& r : Rows("Ads", "RetryScheduled", what)) out.push_back(Args(r)["delaySeconds"]);
    return out;
  }
  std::filesystem::path root_, old_;
};

TEST_F(MeticaTest, InterstitialRetriesWithACappedDoublingDelay) {
  Config(R"(,"UseRemoteSwitch":false)");
  Ads_().metica.failUntilSeconds = 200;
  MeticaLaunch();
  RunSeconds(200);
  // Doubling stops at 64, so the seventh wait is not 128. The seven waits add up to 190 s, which
  // just fits in the 200 s run.
  EXPECT_EQ(Delays("Metica Interstitial"), (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
  EXPECT_EQ(Delays("Metica Rewarded").size(), 1u) << "one timed retry until a load succeeds";
  auto banner = Delays("Metica Banner");
  EXPECT_GT(banner.size(), 40u) << "every 3 s while the game wants the banner";
  for (double d : banner) EXPECT_EQ(d, 3);
  RunSeconds(70);
  EXPECT_TRUE(MeticaAdsManager::HasInterstitial(false)) << "back after the failures end";
  EXPECT_TRUE(MeticaSdk::Metica::IsViewVisible("mb")) << "the banner too";
}

// The game asks for the banner again while a failed one waits for its retry (the banner refresh
// of every third level): the loads still follow one 3 s retry chain.
TEST_F(MeticaTest, FailingBannerRetriesInOneChain) {
  Config(R"(,"UseRemoteSwitch":false)");
  Ads_().metica.failUntilSeconds = 1000;
  MeticaLaunch();
  RunSeconds(10);
  int before = Count("Metica", "LoadBanner");
  // Ten requests 5 s apart span 50 s. One chain of about 4 s a cycle gives some 12 loads; a new
  // chain for each request would push the count past 20.
  for (int i = 0; i < 10; ++i) {
    ads->ShowBanner();
    RunSeconds(5);
  }
  int loads = Count("Metica", "LoadBanner") - before;
  EXPECT_GE(loads, 10);
  EXPECT_LE(loads, 20) << "one chain: about one load per 3 s retry and 1 s load over 50 s";
}

TEST_F(MeticaTest, RewardedShowWithNoAdReportsFailureThenCloseAndLoads) {
  Config(R"(,"UseRemoteSwitch":false)");
  Ads_().metica.fillRate = 0;
  MeticaLaunch();
  RunSeconds(9);  // the first load and its one timed retry have failed; nothing is loading
  ASSERT_TRUE(MeticaAdsManager::IsReady);
  std::vector<std::string> calls;
  int loadsBefore = Count("Metica", "LoadRewarded");
  // The callbacks are checked with no frame in between, so both must run inside this call, failure
  // first.
  MeticaAdsManager::ShowRewarded("Rewarded", [&](bool ok) { calls.push_back(ok ? "complete" : "failed"); },
                                 [&] { calls.push_back("closed"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"failed", "closed"}));
  EXPECT_EQ(Count("Metica", "LoadRewarded"), loadsBefore + 1) << "a load is started";
}

TEST_F(MeticaTest, ViewPlacement) {
  EXPECT_EQ(MeticaBanner::PositionCode(BannerPosition::Bottom), 7);
  EXPECT_EQ(MeticaBanner::PositionCode(BannerPosition::TopLeft), 0);
  EXPECT_EQ(MeticaMRec::PositionCode(MRecPosition::BottomRight), 8);
  EXPECT_EQ(MeticaMRec::PositionCode(MRecPosition::CenterLeft), 3);
  // At density 3 the screen is 360 by 640 units. A 300 by 250 view leaves 60 by 390 free, and the
  // offset is added to that.
  engine::Vec2 p = MeticaMRec::Coordinates(MRecPosition::BottomRight, {-5, -7}, 1080, 1920, 3);
  EXPECT_FLOAT_EQ(p.x, 60 - 5);
  EXPECT_FLOAT_EQ(p.y, 390 - 7);
  // 60 + 500 is cut back to 60, and 390 - 400 = -10 is raised to 0.
  p = MeticaMRec::Coordinates(MRecPosition::BottomRight, {500, -400}, 1080, 1920, 3);
  EXPECT_FLOAT_EQ(p.x, 60) << "clamped to the free width";
  EXPECT_FLOAT_EQ(p.y, 0) << "and to zero";
  p = MeticaMRec::Coordinates(MRecPosition::Center, {1, 1}, 200, 200, 1);
  EXPECT_FLOAT_EQ(p.x, 0) << "no free room";
}

TEST_F(MeticaTest, MeticaLaunchThatCannotStartMeticaRunsOnMax) {
  struct Case {
    std::string name;
    bool writeConfig;
    std::string fields;
  };
  for (const Case& c : {Case{"no config", false, ""},
                        Case{"remote switch off", true, R"(,"UseRemoteSwitch":true,"DefaultUseMetica":false)"},
                        Case{"empty key", true, R"(,"UseRemoteSwitch":false,"ApiKey":"")"}}) {
    SCOPED_TRACE(c.name);
    // The cases share one test, so the fixture is rebuilt by hand to give each its own counts.
    TearDown();
    SetUp();
    if (c.writeConfig) Config(c.fields);
    MeticaLaunch();
    RunSeconds(5);
    EXPECT_EQ(Count("Ads", "MeticaFallbackToMax"), 1);
    EXPECT_EQ(Count("MAX", "InitializeSdk"), 1);
    EXPECT_TRUE(mediation->IsInterstitialReady()) << "ads are served";
  }
}

TEST_F(MeticaTest, RunnerRunsEveryPostedActionAndSurvivesOneThatThrows) {
  engine::World::Get().Reset();
  MeticaAdsRunner::Bootstrap();
  std::vector<int> ran;
  MeticaAdsRunner::Post([&] { ran.push_back(1); });
  MeticaAdsRunner::Post([] { throw std::runtime_error("boom"); });
  MeticaAdsRunner::Post([&] {
    ran.push_back(3);
    MeticaAdsRunner::Post([&] { ran.push_back(4); });  // posted while draining: runs in the same turn
  });
  // One frame must drain the whole queue: 3 shows that the exception ended only its own action,
  // and 4 comes last because it was queued while 3 ran.
  Frame();
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
  MeticaAdsRunner::RunAfter([&] { ran.push_back(5); }, 1);
  RunSeconds(0.9);
  EXPECT_EQ(ran.size(), 3u);
  RunSeconds(0.2);
  EXPECT_EQ(ran.back(), 5);
}

}  // namespace
