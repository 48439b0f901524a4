// Ad revenue: routing of the three networks' reports to Adjust, AppMetrica and Firebase, the
// revenue threshold and impression counts and level revenue (the Metica hand-over to the main
// thread is in tests/ads/MeticaRevenueTest.cpp: the Metica layer's queue carries it).
#include "analytics/FirebaseCustomEvent.h"
#include "analytics/LevelRevenueEvent.h"
#include "core/PlayerPrefsHandler.h"
#include "engine/core/Log.h"
#include "tests/analytics/AnalyticsFixture.h"

using Torvik::Smackaroo::Scripts::Helpers::PlayerPrefsHandler;

namespace {

// Feeds made-up ad revenue to the analytics code and reads back from the journal what went to
// Adjust, AppMetrica and Firebase. MaxInfo() builds the MAX report for the routing tests, which go
// through AnalyticsManager; the later tests call the threshold, impression and level counters
// directly. Those counters keep their running totals in the store, amounts as text and counts as
// integers, so state carries over between calls inside a test. Firebase readiness is a static flag
// that tests set by hand or reach by running frames.
MaxSdkBase::AdInfo MaxInfo(const char* format, const char* network, double revenue) {
  return MaxSdkBase::AdInfo(
      nlohmann::json{{"adUnitId", "unit-1"}, {"adFormat", format}, {"networkName", network}, {"revenue", revenue}});
}

TEST_F(AnalyticsTest, MaxBannerPaidByAdMobSendsOnlyTheBannerAndPaidImpressionEvents) {
  AnalyticsManager* m = MakeManager();
  // Set by hand because MakeManager() alone does not make Firebase ready and this test runs no
  // frames; without it no Firebase event would be logged.
  FirebaseManager::_firebaseInitialized = true;
  struct Case {
    const char* network;
    std::vector<std::string> firebase;
  };
  // The full set, expected just for the AppLovin-paid banner. The three Google-paid names drop the
  // five ad_impression events and keep the first two.
  const std::vector<std::string> all{"ad_banner",        "paid_ad_impression", "ad_impression",    "ad_impression_D1",
                                     "ad_impression_D3", "ad_impression_D14",  "ad_impression_D28"};
  for (const Case& c : {Case{"Google AdMob", {"ad_banner", "paid_ad_impression"}},
                        Case{"AdMob", {"ad_banner", "paid_ad_impression"}},
                        Case{"Google Ad Manager Native", {"ad_banner", "paid_ad_impression"}}, Case{"AppLovin", all}}) {
    SCOPED_TRACE(c.network);
    // Names() returns all matching rows, so without this each case would also see the events of
    // the cases before it.
    Journal::Close();  // empties the volatile journal
    m->RevReport_Max("unit-1", MaxInfo("BANNER", c.network, 0.002));
    EXPECT_EQ(Names("Firebase", "LogEvent"), c.firebase);
    auto paid = Rows("Firebase", "LogEvent", "paid_ad_impression");
    ASSERT_EQ(paid.size(), 1u);
    // ad_platform stays "AppLovin" whichever network paid; the paying network goes into ad_source.
    EXPECT_EQ(Args(paid[0])["parameters"],
              (nlohmann::json{{"ad_platform", "AppLovin"}, {"ad_source", c.network}, {"ad_unit_name", "unit-1"},
                              {"ad_format", "BANNER"}, {"value", 0.002}, {"currency", "USD"}}));
    auto adjust = Rows("Adjust", "TrackAdRevenue", "applovin_max_sdk");
    ASSERT_EQ(adjust.size(), 1u);
    // The unit joins format and ad unit id: "BANNER" and "unit-1" give "BANNER_unit-1".
    EXPECT_EQ(Args(adjust[0])["unit"], "BANNER_unit-1");
    EXPECT_EQ(Args(adjust[0])["network"], c.network);
  }
}

TEST_F(AnalyticsTest, MaxFormatsReachAppMetricaAsItsAdTypesWithMrecAsInterstitial) {
  AnalyticsManager* m = MakeManager();
  struct Case {
    const char* format;
    const char* adType;
  };
  for (Case c : {Case{"MREC", "Interstitial"}, Case{"BANNER", "Banner"}, Case{"INTER", "Interstitial"},
                 Case{"REWARDED", "Rewarded"}, Case{"APPOPEN", "Other"}}) {
    SCOPED_TRACE(c.format);
    Journal::Close();
    m->RevReport_Max("unit-1", MaxInfo(c.format, "AppLovin", 0.01));
    auto rows = Rows("AppMetrica", "ReportAdRevenue");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Args(rows[0])["adType"], c.adType);
    EXPECT_EQ(Args(rows[0])["adNetwork"], "AppLovin");
    EXPECT_EQ(Args(rows[0])["adUnitId"], "unit-1");
  }
  // Without Firebase ready nothing goes to Firebase Analytics.
  EXPECT_TRUE(Rows("Firebase", "LogEvent").empty());
}

TEST_F(AnalyticsTest, AdMobRevenueIsMicrosInSinglePrecisionAndBannersSendAdBanner) {
  AnalyticsManager* m = MakeManager();
  FirebaseManager::_firebaseInitialized = true;
  GoogleMobileAds::Api::AdValue value;
  value.Value = 1234;  // micros
  m->RevReport_Admob(value, AppmetricaAnalytics::AdFormat::Banner, "admob-banner");
  m->RevReport_Admob(value, AppmetricaAnalytics::AdFormat::AppOpen, "admob-open", "Appopen_Launch", "_Splash");
  // Repeats the conversion in float and widens it afterwards, so the exact comparison below holds.
  // Dividing in double would give 0.001234 with different low digits and fail.
  const double r = static_cast<double>(1234.0f / 1000000.0f);
  auto adjust = Rows("Adjust", "TrackAdRevenue", "admob_sdk");
  ASSERT_EQ(adjust.size(), 2u);
  EXPECT_EQ(Args(adjust[0])["revenue"].get<double>(), r);
  auto appMetrica = Rows("AppMetrica", "ReportAdRevenue");
  ASSERT_EQ(appMetrica.size(), 2u);
  EXPECT_EQ(Args(appMetrica[0])["adNetwork"], "Admob_Native");
  EXPECT_EQ(Args(appMetrica[1])["adType"], "Other");
  // The placement is passed as "Appopen_Launch" and arrives in lower case.
  EXPECT_EQ(Args(appMetrica[1])["adPlacementName"], "appopen_launch");
  // The first two events belong to the banner and the last to the app-open ad, which sends no
  // ad_banner.
  EXPECT_EQ(Names("Firebase", "LogEvent"),
            (std::vector<std::string>{"paid_ad_impression", "ad_banner", "paid_ad_impression"}));
}

TEST_F(AnalyticsTest, RevenueThresholdSendsOneEventPerTargetAndStartsOver) {
  // The amounts below only work for a target of 0.1: three impressions of 0.03 make 0.09 and stay
  // under it, the fourth makes 0.12 and passes it.
  ASSERT_FLOAT_EQ(static_cast<float>(PlayerPrefsHandler::ZeridiTargetRev), 0.1f);
  for (int i = 0; i < 3; ++i) FirebaseCustomEvent::CheckTheRevenue(0.03);
  EXPECT_TRUE(Rows("Firebase", "LogEvent", "custom_ad_impression").empty());
  EXPECT_EQ(engine::Store::GetString("revenue_add"), "0.09");
  FirebaseCustomEvent::CheckTheRevenue(0.03);
  auto sent = Rows("Firebase", "LogEvent", "custom_ad_impression");
  ASSERT_EQ(sent.size(), 1u) << "sent without Firebase being initialised";
  EXPECT_NEAR(Args(sent[0])["parameters"]["value"].get<double>(), 0.12, 1e-12);
  EXPECT_EQ(Args(sent[0])["parameters"]["currency"], "USD");
  ASSERT_EQ(AppMetricaTexts("Monetization").size(), 1u);
  // rfind from position 0 is a starts-with test. The closing quote is left out so that trailing
  // digits of the floating-point sum do not matter.
  EXPECT_EQ(AppMetricaTexts("Monetization")[0].rfind(R"({"custom_ad_impression":"0.12)", 0), 0u);
  // The whole 0.12 was sent, so the total restarts at 0 and the 0.02 above the target is not
  // carried over; the next impression stores plain 0.03.
  EXPECT_EQ(engine::Store::GetString("revenue_add"), "0");
  FirebaseCustomEvent::CheckTheRevenue(0.03);
  EXPECT_EQ(engine::Store::GetString("revenue_add"), "0.03");

  // Unreadable stored text counts as 0.
  engine::Store::SetString("revenue_add", "not a number");
  FirebaseCustomEvent::CheckTheRevenue(0.05);
  EXPECT_EQ(engine::Store::GetString("revenue_add"), "0.05");
}

TEST_F(AnalyticsTest, ImpressionCountsSendTheirBatchRevenueEveryNthImpression) {
  // Five is the default batch size, so the fifth call sends the sum, 5 x 0.01 = 0.05.
  for (int i = 1; i <= 5; ++i) FirebaseCustomEvent::CheckInterRewardedImpressionForRevenue(0.01);
  auto inter = Rows("Firebase", "LogEvent", "count_ad_impression");
  ASSERT_EQ(inter.size(), 1u);
  EXPECT_NEAR(Args(inter[0])["parameters"]["value"].get<double>(), 0.05, 1e-12);
  // The fallback of -1 tells a stored 0 from a missing key: the count was written back, not
  // removed.
  EXPECT_EQ(engine::Store::GetInt("ImpressionCount", -1), 0);
  // One short of the batch of 15: fourteen calls only raise the stored count, and the fifteenth
  // sends.
  for (int i = 1; i <= 14; ++i) FirebaseCustomEvent::CheckAllImpressionForRevenue(0.001);
  EXPECT_TRUE(Rows("Firebase", "LogEvent", "count_ad_impression_all").empty());
  EXPECT_EQ(engine::Store::GetInt("AllImpressionCount", -1), 14);
  FirebaseCustomEvent::CheckAllImpressionForRevenue(0.001);
  EXPECT_EQ(Rows("Firebase", "LogEvent", "count_ad_impression_all").size(), 1u);
}

// Stored counts and totals that cannot be what the game wrote: reported with their key and
// replaced by the nearest valid value, so the next event counts from there.
TEST_F(AnalyticsTest, BadStoredCountsAndTotalsAreReportedAndReplaced) {
  // The three bad values are each taken as 0 before the new event is added: -3 becomes a count of
  // 1, "-0.5" becomes "0.01" and "nan" becomes "0.02".
  engine::Store::SetInt("ImpressionCount", -3);
  engine::Store::SetString("LevelRev_Revenue", "nan");
  engine::Store::SetString("revenue_add_OnImpression", "-0.5");
  // Opened after the bad values are stored and before the first call that reads them, so it
  // catches each warning.
  engine::LogCapture log;
  FirebaseCustomEvent::CheckInterRewardedImpressionForRevenue(0.01);
  EXPECT_EQ(engine::Store::GetInt("ImpressionCount", -1), 1);
  EXPECT_EQ(engine::Store::GetString("revenue_add_OnImpression"), "0.01");
  LevelRevenueEvent::AddRevenue(0.02);
  EXPECT_EQ(engine::Store::GetString("LevelRev_Revenue"), "0.02");
  for (const char* key : {"\"ImpressionCount\"", "\"LevelRev_Revenue\"", "\"revenue_add_OnImpression\""})
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, key), 1) << key;
}

// Level revenue that falls due before Firebase is ready is held, then sent when Firebase
// initialises, or at the next completed level once it is ready.
TEST_F(AnalyticsTest, LevelRevenueIsHeldUntilFirebaseIsReady) {
  for (bool sentByInitialisation : {true, false}) {
    SCOPED_TRACE(sentByInitialisation ? "sent when Firebase initialises" : "sent at the next level");
    // SetUp() runs once per test, not per pass, so the second pass needs its own reset to start
    // without the first one's totals and readiness.
    engine::World::Get().Reset();
    engine::Store::DeleteAll();
    PlayerPrefsHandler::LevelRevLevelCount = 2;
    // Has to precede MakeManager(), which starts the dependency check. No frame runs until
    // RunSeconds() below, so Firebase stays unready through both levels.
    Sandbox::Mutable().firebase.dependencySeconds = 1.0;
    MakeManager();
    LevelRevenueEvent::AddRevenue(0.02);
    LevelRevenueEvent::OnLevelPlayed();
    LevelRevenueEvent::AddRevenue(0.03);
    // The second level reaches the count of 2, so 0.02 + 0.03 = 0.05 falls due. It moves to the
    // pending key and the running total returns to 0, leaving later revenue to count towards the
    // next batch.
    LevelRevenueEvent::OnLevelPlayed();
    EXPECT_TRUE(Rows("Firebase", "LogEvent", "level_count_ad_revenue").empty());
    EXPECT_NEAR(LevelRevenueEvent::GetDouble("LevelRev_PendingRevenue"), 0.05, 1e-12);
    EXPECT_EQ(LevelRevenueEvent::GetDouble("LevelRev_Revenue"), 0);
    if (sentByInitialisation) {
      // Runs 66 frames, just past the one-second dependency delay, so initialisation itself sends
      // the held amount.
      RunSeconds(1.1);
    } else {
      FirebaseManager::_firebaseInitialized = true;
      // Raising the flag by hand skips initialisation, so this call is what sends the held 0.05.
      LevelRevenueEvent::OnLevelPlayed();
    }
    auto sent = Rows("Firebase", "LogEvent", "level_count_ad_revenue");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(Args(sent[0])["parameters"]["value"].get<double>(), 0.05, 1e-12);
    // The pending amount has to be cleared on sending, or a later level would report it again.
    EXPECT_EQ(LevelRevenueEvent::GetDouble("LevelRev_PendingRevenue"), 0);
  }
}

TEST_F(AnalyticsTest, NoLevelRevenueWhenTheLevelCountIsZero) {
  PlayerPrefsHandler::LevelRevLevelCount = 0;
  // Firebase is made ready so that the missing event can only come from the zero count, not from
  // revenue being held.
  FirebaseManager::_firebaseInitialized = true;
  LevelRevenueEvent::AddRevenue(0.5);
  for (int i = 0; i < 5; ++i) LevelRevenueEvent::OnLevelPlayed();
  // With a count of zero AddRevenue() does not even create the key, so no total builds up that
  // could never fall due.
  EXPECT_FALSE(engine::Store::HasKey("LevelRev_Revenue"));
  EXPECT_TRUE(Rows("Firebase", "LogEvent", "level_count_ad_revenue").empty());
}

}  // namespace
