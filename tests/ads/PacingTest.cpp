// Interstitial pacing on the sandbox services: the due moment, the ad break at LevelDone, the
// banner refresh, the rewarded request, the app-open ad on return, and the remove-ads state.
#include "core/GameEvents.h"
#include "engine/core/Time.h"
#include "sdk/GoogleMobileAds.h"
#include "tests/ads/AdsFixture.h"

using Torvik::Smackaroo::Scripts::Enums::GameState;
using Torvik::Smackaroo::Scripts::Managers::GameEvents;

namespace {

class PacingTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    Ads_().consent.region = "other";  // no form: the ads start at once
    Launch();
    RunSeconds(6);  // consent, SDK start, every format loaded
    ASSERT_TRUE(mediation->IsInterstitialReady());
  }
  int InterImpressions() {
    int n = 0;
    for (const auto& r : Rows("MAX", "Impression"))
      if (Args(r)["format"] == "Interstitial") ++n;
    return n;
  }
  void LevelDone() { GameEvents::GameActionEvent.Send(GameState::LevelDone); }
  // What each analytics service recorded of interstitials: (shown, failed shows).
  std::vector<std::pair<int, int>> InterReports() {
    auto appMetrica = [&](const std::string& e) {
      int n = 0;
      for (const auto& r : Rows("AppMetrica", "ReportEvent", "AdsData"))
        if (Args(r)["json"] == "\"" + e + "\"") ++n;
      return n;
    };
    return {{Count("GameAnalytics", "NewAdEvent", "AppLovinInterstitial") + Count("GameAnalytics", "NewAdEvent", "AdmobInterstitial"),
             Count("GameAnalytics", "NewAdEvent", "Interstitial")},
            {Count("Firebase", "LogEvent", "Show_*Interstitial"), Count("Firebase", "LogEvent", "FailedShow_Interstitial")},
            {appMetrica("Show_AppLovinInterstitial") + appMetrica("Show_AdmobInterstitial"), appMetrica("FailedShow_Interstitial")}};
  }
  int InterAttempts() { return Count("MAX", "ShowFailed") + InterImpressions(); }
};

TEST_F(PacingTest, DueInterstitialShowsOnlyAtLevelDoneAfterTheTwoSecondBreak) {
  caller->StartAdTimer(30);
  RunSeconds(29);
  EXPECT_FALSE(caller->_adReady);
  RunSeconds(1.5);
  EXPECT_TRUE(caller->_adReady) << "due after 30 s";
  RunSeconds(10);
  EXPECT_EQ(InterImpressions(), 0) << "a due interstitial waits for LevelDone";

  LevelDone();
  Frame();
  EXPECT_TRUE(adsUI->activeSelf()) << "the ad break starts";
  EXPECT_TRUE(AdsCaller::IsAdBreakActive);
  // The show is bracketed: nothing at about 1.9 s after LevelDone, one impression by 2.1 s.
  RunSeconds(1.9);
  EXPECT_EQ(InterImpressions(), 0);
  RunSeconds(0.2);
  EXPECT_EQ(InterImpressions(), 1) << "shown 2 s after LevelDone";
  EXPECT_FALSE(adsUI->activeSelf());
  EXPECT_FALSE(AdsCaller::IsAdBreakActive);
  EXPECT_TRUE(caller->startTimer) << "a new countdown of adDelayNormal";
  EXPECT_FLOAT_EQ(caller->adDelayNormal, 30);

  // The next one can be due 30 s later, and again only at a LevelDone.
  RunSeconds(20);
  // The new countdown has used only about 20 of its 30 s, so this LevelDone must pass without a
  // break.
  LevelDone();
  RunSeconds(3);
  EXPECT_EQ(InterImpressions(), 1) << "not yet due";
}

TEST_F(PacingTest, RewardedRequestPushesTheDueMomentBack) {
  caller->StartAdTimer(30);
  RunSeconds(20);  // 10 s left
  bool rewarded = false;
  ads->ShowRewarded([&](bool ok) { rewarded = ok; });
  EXPECT_NEAR(caller->time, 30, 0.05) << "restarted with adDelayNormal";
  RunSeconds(6);
  EXPECT_TRUE(rewarded) << "the ad ran to its end";
  // 29 s after the request the original moment, 10 s after it, is long past but the new 30 s are
  // not over; 2 s more takes it to 31.
  RunSeconds(23);
  EXPECT_FALSE(caller->_adReady) << "not due 10 s after the original moment";
  RunSeconds(2);
  EXPECT_TRUE(caller->_adReady) << "due adDelayNormal after the request";
}

TEST_F(PacingTest, SecondRewardedRequestWithinHalfASecondIsIgnored) {
  // A null callback is accepted. No time passes between the two calls, so the second falls within
  // the half second.
  ads->ShowRewarded(nullptr);
  ads->ShowRewarded(nullptr);
  RunSeconds(0.1);
  EXPECT_EQ(Count("MAX", "Impression", "rewarded00000001"), 1);
}

TEST_F(PacingTest, IsInterAdReadyIsTrueAtMostOncePerCountdown) {
  caller->StartAdTimer(1);
  EXPECT_FALSE(ads->IsInterAdReady()) << "not due yet";
  RunSeconds(1.5);
  // Asking is not a plain read: a true answer clears the due state, so the next call, and the
  // LevelDone further down, find nothing.
  EXPECT_TRUE(ads->IsInterAdReady());
  EXPECT_FALSE(ads->IsInterAdReady()) << "consumed";
  RunSeconds(5);
  EXPECT_FALSE(ads->IsInterAdReady()) << "no new countdown until an interstitial or rewarded request";
  LevelDone();
  Frame();
  EXPECT_FALSE(adsUI->activeSelf()) << "LevelDone finds nothing due";
}

TEST_F(PacingTest, BannerIsShownAgainAtEveryThirdLevelDone) {
  // The launch may already have shown the banner, so only calls after this point are counted.
  int before = Count("MAX", "ShowView", "banner0000000001");
  for (int i = 1; i <= 6; ++i) {
    LevelDone();
    Frame();
    // Integer division gives 0, 0, 1, 1, 1, 2 for levels 1 to 6, so new shows are expected only at
    // the third and sixth.
    EXPECT_EQ(Count("MAX", "ShowView", "banner0000000001") - before, i / 3) << "after level " << i;
  }
}

TEST_F(PacingTest, ReturningFromAFullScreenAdShowsNoAppOpenAd) {
  using GoogleMobileAds::Api::FeedAppState;
  ASSERT_TRUE(appOpen->IsAppOpenAdAvailable()) << "loaded at launch (not the first ever launch)";
  ads->ShowRewarded(nullptr);
  EXPECT_TRUE(AdsCaller::IsInterstitialAdPresent);
  // The pair stands for leaving and coming back; no time runs in between, so the rewarded ad is
  // still open on return.
  FeedAppState(false);
  FeedAppState(true);
  RunSeconds(0.2);
  EXPECT_EQ(Count("AdMob", "ShowAppOpen"), 0) << "the return was caused by the rewarded ad";
  EXPECT_FALSE(AdsCaller::IsInterstitialAdPresent) << "cleared by the return";
  // Lets the rewarded ad finish, so that the next return has no ad as its cause.
  RunSeconds(6);

  FeedAppState(false);
  FeedAppState(true);
  RunSeconds(0.2);
  EXPECT_EQ(Count("AdMob", "ShowAppOpen"), 1) << "an ordinary return from the background";
  EXPECT_TRUE(AdsCaller::IsAppOpenShowing);
  RunSeconds(6);
  EXPECT_FALSE(AdsCaller::IsAppOpenShowing);

  // A very short countdown makes an interstitial due, and half a second after LevelDone the 2 s
  // break is still running when the game is left.
  caller->StartAdTimer(0.1f);
  RunSeconds(0.5);
  LevelDone();
  RunSeconds(0.5);
  ASSERT_TRUE(AdsCaller::IsAdBreakActive);
  FeedAppState(false);
  FeedAppState(true);
  RunSeconds(0.2);
  // The count stays at the 1 from the ordinary return, which shows that the break blocked a second
  // ad.
  EXPECT_EQ(Count("AdMob", "ShowAppOpen"), 1) << "none during an ad break";
}

TEST_F(PacingTest, AdOpenLongerThanTheTimerDoesNotMakeTheNextOneDueAtOnce) {
  caller->adDelayNormal = 3;  // shorter than the 5 s the ad stays open
  ads->ShowInterstitial();
  // The ad opened at 0 s closes at about 5 s. At 3.5 s the 3 s countdown is over; at 6.5 s the ad
  // and the second after it are past.
  RunSeconds(3.5);
  EXPECT_TRUE(caller->_adReady) << "the countdown ran out while the ad was open";
  RunSeconds(3);  // closed, and the 1 s after the close has passed
  LevelDone();
  RunSeconds(1);
  EXPECT_TRUE(adsUI->activeSelf());
  // The break uses up the due state as it starts, so a flag found set here would allow another ad
  // straight after this one.
  EXPECT_FALSE(caller->_adReady) << "nothing is due again before the next countdown";
  RunSeconds(1.1);
  EXPECT_EQ(InterImpressions(), 2);
  // The second ad showed 2 s after LevelDone, so its own countdown stands at about 2.6 of 3 s here
  // and at 3.6 s after the next step.
  RunSeconds(2.5);
  EXPECT_FALSE(caller->_adReady) << "the next one is due only adDelayNormal after this one";
  RunSeconds(1);
  EXPECT_TRUE(caller->_adReady);
}

TEST_F(PacingTest, UnavailableInterstitialAtLevelDoneStaysDue) {
  Ads_().max.fillRate = 0;
  Ads_().admob.fillRate = 0;
  ads->ShowInterstitial();  // uses up MAX's loaded one
  RunSeconds(7);            // closed; the reload fails
  admob->ShowInterstitial();  // and AdMob's
  RunSeconds(7);
  ASSERT_FALSE(mediation->IsInterstitialReady());
  ASSERT_FALSE(admob->IsInterstitialReady());
  caller->_adReady = true;
  LevelDone();
  Frame();
  EXPECT_TRUE(caller->_adReady) << "still due";
  EXPECT_FALSE(adsUI->activeSelf()) << "no ad break";
  Ads_().admob.fillRate = 1;
  admob->IsInterstitialReady();  // asks AdMob again
  RunSeconds(2);
  LevelDone();
  RunSeconds(2.5);
  EXPECT_EQ(Count("AdMob", "Impression"), 2) << "the due one shows once an ad is there";
  EXPECT_FALSE(caller->_adReady);
}

// The automatic player asks for a rewarded ad in the LevelDone that starts an ad break: the
// interstitial waits for the rewarded ad to close and is reported only when it shows.
TEST_F(PacingTest, InterstitialWaitsWhileARewardedAdIsUp) {
  caller->StartAdTimer(1);
  RunSeconds(1.5);
  ASSERT_TRUE(caller->_adReady);
  LevelDone();
  ads->ShowRewarded(nullptr);
  RunSeconds(2.5);  // the ad break ends under the rewarded ad
  EXPECT_TRUE(AdsCaller::IsRewardedAdShowing);
  EXPECT_EQ(InterAttempts(), 0) << "no interstitial over the rewarded ad";
  EXPECT_TRUE(caller->_adReady) << "still due";
  LevelDone();
  Frame();
  EXPECT_FALSE(adsUI->activeSelf()) << "no ad break while the rewarded ad is up";
  RunSeconds(4);  // the rewarded ad closes
  EXPECT_FALSE(AdsCaller::IsRewardedAdShowing);
  LevelDone();
  RunSeconds(2.5);
  EXPECT_EQ(InterImpressions(), 1);
  EXPECT_EQ(InterReports(), (std::vector<std::pair<int, int>>{{1, 0}, {1, 0}, {1, 0}}));
}

TEST_F(PacingTest, FailedShowIsReportedAsFailedAndStaysDue) {
  admob->ShowInterstitial();  // AdMob's own full-screen ad covers the screen
  RunSeconds(0.5);
  ads->ShowInterstitial();  // MAX is ready but cannot show over it
  RunSeconds(0.5);
  ASSERT_EQ(Count("MAX", "ShowFailed"), 1);
  EXPECT_TRUE(caller->_adReady) << "the failed one stays due";
  EXPECT_FALSE(caller->startTimer) << "no countdown while one is due";
  EXPECT_FALSE(AdsCaller::IsInterstitialAdPresent) << "nothing covers the game";
  EXPECT_EQ(InterReports(), (std::vector<std::pair<int, int>>{{1, 1}, {1, 1}, {1, 1}}))
      << "AdMob's impression shown, MAX's failure reported as a failed show";
}

// Starts from the plain fixture because PacingTest launches in SetUp, while the removed state has
// to be stored before the launch.
class RemovedAdsTest : public AdsTest {};

TEST_F(RemovedAdsTest, NoBannerInterstitialOrAppOpenWhileRewardedStillPlays) {
  engine::Store::SetInt("RemoveAd", 1);
  // A later launch would normally load an app-open ad, so the missing request below comes from the
  // removed state and not from a first launch.
  engine::Store::SetInt("FirstLaunch", 3);
  Ads_().consent.region = "other";
  Launch();
  RunSeconds(6);
  caller->StartAdTimer(1);
  EXPECT_FALSE(caller->startTimer) << "the countdown is switched off";
  for (int i = 0; i < 6; ++i) {
    GameEvents::GameActionEvent.Send(GameState::LevelDone);
    Frame();
  }
  // The countdown is off, so the due flag is forced to show that even a due interstitial is held
  // back.
  caller->_adReady = true;
  EXPECT_FALSE(ads->IsInterAdReady());
  ads->ShowInterstitial();
  ads->ShowBanner();
  ads->ShowRectBanner();
  GoogleMobileAds::Api::FeedAppState(false);
  GoogleMobileAds::Api::FeedAppState(true);
  RunSeconds(1);
  EXPECT_EQ(Count("*", "Impression"), 0);
  EXPECT_EQ(Count("*", "ShowView"), 0);
  EXPECT_EQ(Count("AdMob", "RequestBanner"), 0);
  EXPECT_EQ(Count("AdMob", "RequestInterstitial"), 0);
  EXPECT_EQ(Count("AdMob", "RequestAppOpen"), 0) << "only the rewarded ad is loaded on AdMob";
  EXPECT_EQ(Count("AdMob", "RequestRewarded"), 1);

  RunSeconds(1);
  bool rewarded = false;
  ads->ShowRewarded([&](bool ok) { rewarded = ok; });
  RunSeconds(6);
  EXPECT_TRUE(rewarded);
  // The count covers every service and the whole test, so the rewarded ad must be the only
  // impression since the launch.
  ASSERT_EQ(Count("*", "Impression"), 1);
  EXPECT_EQ(Args(Rows("*", "Impression")[0])["format"], "Rewarded");
}

// The level flow arms the first countdown at game-scene start, before the remote values come.
class FirstTimerTest : public AdsTest {};

TEST_F(FirstTimerTest, RemoteFirstInterTimerHoldsForTheFirstCountdownOnly) {
  Ads_().consent.region = "other";
  Sandbox::Mutable().remoteConfig.values = {{"FirstInterTimer", 90}, {"InterstitialTimer", 40}};
  Launch();
  caller->StartAdTimer(30);  // the compiled-in FirstInterTimer, as the level flow arms it
  RunSeconds(89);
  EXPECT_FALSE(caller->_adReady) << "not at 30 s";
  RunSeconds(1.5);
  EXPECT_TRUE(caller->_adReady) << "due 90 s after it was armed";
  GameEvents::GameActionEvent.Send(GameState::LevelDone);
  RunSeconds(2.5);
  ASSERT_EQ(Count("MAX", "Impression", "inter0000000001"), 1);
  RunSeconds(39);
  EXPECT_FALSE(caller->_adReady);
  RunSeconds(1.5);
  EXPECT_TRUE(caller->_adReady) << "the next one InterstitialTimer after the show";
}

// Fill comes back after a long no-fill time: every network's retry is capped at 64 s, AdMob asks
// again for its rewarded ad, and the due interstitial waits for an ad instead of being dropped.
TEST_F(FirstTimerTest, AdsComeBackWithinAMinuteOfFillReturning) {
  Ads_().consent.region = "other";
  Ads_().max.failUntilSeconds = Ads_().admob.failUntilSeconds = 300;
  Launch();
  caller->StartAdTimer(30);
  double rewardedAt = -1, interAt = -1;
  for (int s = 0; s < 400 && (rewardedAt < 0 || interAt < 0); s += 5) {
    RunSeconds(5);
    GameEvents::GameActionEvent.Send(GameState::LevelDone);
    if (rewardedAt < 0 && caller->IsRewardedAvailable()) rewardedAt = engine::Time::unscaledTime;
    for (const auto& r : Rows("*", "Impression"))
      if (interAt < 0 && Args(r)["format"] == "Interstitial") interAt = r.time;
  }
  EXPECT_GE(rewardedAt, 300);
  EXPECT_LT(rewardedAt, 370) << "a rewarded ad within 70 s of fill returning";
  EXPECT_GE(interAt, 300);
  EXPECT_LT(interAt, 370) << "the due interstitial within 70 s of fill returning";
  for (const char* what : {"MAX Interstitial", "MAX Rewarded", "AdMob Rewarded"}) {
    SCOPED_TRACE(what);
    auto rows = Rows("Ads", "RetryScheduled", what);
    EXPECT_GE(rows.size(), 5u) << "every network keeps asking";
    for (const auto& r : rows) EXPECT_LE(Args(r)["delaySeconds"].get<double>(), 64);
  }
}

}  // namespace
