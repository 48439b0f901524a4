// MAX and Metica deliver their callbacks on the services' own thread: the game's reactions
// (pacing, revenue into the store) must run on the main thread only.
#include <thread>

#include "engine/ui/CanvasGroup.h"
#include "ads/NoAdPanel.h"
#include "sdk/MaxSdk.h"
#include "tests/ads/AdsFixture.h"

namespace {

// Drives the ad stack on simulated frames and checks which thread runs what, how a rewarded
// request behaves without fill, and how sandbox ad settings are parsed. The first two tests set
// the sandbox up before Launch(), then RunSeconds() plays the frames in which ads load and queued
// reactions run. Results come from thread ids, the panel's state and journal counts. The parsing
// test launches nothing and works on local Settings objects.
class ThreadsTest : public AdsTest {};

TEST_F(ThreadsTest, MaxCallbacksArriveOffTheMainThreadAndReactionsRunOnIt) {
  const auto main = std::this_thread::get_id();
  Ads_().consent.region = "other";
  Launch();
  std::vector<std::thread::id> delivered;
  std::mutex m;
  // The lock is needed because this handler runs outside the main thread; the list filled by the
  // manager's event below has none, as its handler is expected on the main thread.
  MaxSdkCallbacks::Interstitial::OnAdHiddenEvent.Add([&](const std::string&, const MaxSdkBase::AdInfo&) {
    std::lock_guard<std::mutex> lock(m);
    delivered.push_back(std::this_thread::get_id());
  });
  std::vector<std::thread::id> reacted;
  AdsManager::OnInterstitialHidden.Add([&] { reacted.push_back(std::this_thread::get_id()); });
  RunSeconds(6);
  ASSERT_TRUE(mediation->IsInterstitialReady());
  ads->ShowInterstitial();
  RunSeconds(6);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_NE(delivered[0], main) << "MAX's own thread";
  ASSERT_EQ(reacted.size(), 1u);
  EXPECT_EQ(reacted[0], main) << "handed over to the main thread";
  EXPECT_EQ(Count("Adjust", "TrackAdRevenue"), 2) << "banner and interstitial revenue reached analytics";
}

TEST_F(ThreadsTest, RewardedAvailabilityDoesNotTouchAMissingAdmobAd) {
  // With both fill rates at zero no rewarded ad can load, so the six seconds below end with
  // availability still false.
  Ads_().max.fillRate = 0;
  Ads_().admob.fillRate = 0;
  Ads_().consent.region = "other";
  Launch();
  // The game scene's panel, loaded after the kept ad objects, hands itself to the caller.
  engine::SceneObject* panelObject = engine::SceneObject::Create("NoAdPanel");
  // Kept inactive until canvasGroup is assigned, so the panel wakes fully wired; activation is
  // also when the caller's noAdPanel gets set.
  panelObject->SetActive(false);
  auto* group = panelObject->AddComponent<engine::CanvasGroup>();
  auto* panel = panelObject->AddComponent<Torvik::Smackaroo::Scripts::Ui::NoAdPanel>();
  panel->canvasGroup = group;
  panelObject->SetActive(true);
  EXPECT_EQ(caller->noAdPanel.get(), panel);
  EXPECT_FALSE(panel->IsShown());
  EXPECT_FALSE(caller->IsRewardedAvailable()) << "before anything was loaded";
  RunSeconds(6);
  EXPECT_FALSE(admob->HasRewardedAd());
  EXPECT_FALSE(caller->IsRewardedAvailable());
  bool called = false;
  ads->ShowRewarded([&](bool) { called = true; });
  RunSeconds(1);
  EXPECT_FALSE(called) << "the no-ad panel; the callback never comes";
  EXPECT_EQ(Count("Ads", "NoAdPanel"), 1);
  EXPECT_TRUE(panel->IsShown()) << "the player sees why nothing plays";
}

TEST_F(ThreadsTest, SandboxAdsSectionIsCheckedWhole) {
  struct Case {
    const char* text;
    bool ok;
  };
  for (const Case& c : {Case{R"({"fillRate": 0.5, "max": {"failUntilSeconds": 60}})", true},
                        Case{R"({"fillRate": 2})", false}, Case{R"({"consent": {"answer": "maybe"}})", false},
                        Case{R"({"max": []})", false}, Case{R"({"meticaGroup": "holdout"})", true}}) {
    SCOPED_TRACE(c.text);
    // Fresh settings and error text per case, so a rejected text cannot colour the next result.
    AdSandbox::Settings s;
    std::string error;
    EXPECT_EQ(AdSandbox::Parse(nlohmann::json::parse(c.text), s, error), c.ok) << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
    }
  }
  AdSandbox::Settings s;
  std::string error;
  ASSERT_TRUE(AdSandbox::Parse(nlohmann::json::parse(R"({"fillRate": 0.5, "max": {"failUntilSeconds": 60}})"), s, error));
  EXPECT_EQ(s.metica.fillRate, 0.5) << "the common values apply to every network";
  // The 60 was given inside "max", so it stays there and AdMob keeps 0, while the outer 0.5
  // reaches MAX too.
  EXPECT_EQ(s.max.failUntilSeconds, 60);
  EXPECT_EQ(s.max.fillRate, 0.5);
  EXPECT_EQ(s.admob.failUntilSeconds, 0);
}

}  // namespace
