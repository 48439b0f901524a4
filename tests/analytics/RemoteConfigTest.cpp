// The per-launch remote-configuration sequence: values into tunables, the one-time timer
// report, mature levels on the first launch only, failures, and bad values.
#include "core/PlayerPrefsHandler.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "tests/analytics/AnalyticsFixture.h"

using Torvik::Smackaroo::Scripts::Helpers::PlayerPrefsHandler;
using Torvik::Smackaroo::Scripts::Helpers::PrefsData;

namespace {

// Simulates successive launches of one installation and checks what remote values do to the
// tunables, the store and the analytics events. Launch() resets the world but reopens the same
// data folder, so stored flags survive from one call to the next while the journal starts empty.
// The sandbox's answer has to be set before MakeManager(), because activating that object starts
// Firebase. The failure test does these steps by hand with a cleared store, since its cases must
// not share an installation.
class RemoteConfigTest : public AnalyticsTest {
 protected:
  // One launch against the data folder: store opened, remote values set, two seconds played.
  void Launch(const nlohmann::json& values, const std::string& fetch = "success") {
    engine::World::Get().Reset();
    // A failed ASSERT leaves only this helper, not the calling test, so later expectations would
    // still run after a store that did not open.
    ASSERT_TRUE(engine::Store::Open(Dir()));
    Sandbox::Mutable().remoteConfig.values = values;
    Sandbox::Mutable().remoteConfig.fetch = fetch;
    MakeManager();
    RunSeconds(2);
  }
  // Counts rows by exact event name, and the timer events carry their value in the name: 45 is
  // found under "adTimer45_sec_timer" and nowhere else.
  int Count(const std::string& event) { return static_cast<int>(Rows("Firebase", "LogEvent", event).size()); }
};

TEST_F(RemoteConfigTest, InterstitialTimerOf45IsCopiedAndReportedOncePerInstallation) {
  Launch({{"InterstitialTimer", 45}});
  EXPECT_EQ(PlayerPrefsHandler::TimerAmount, 45.0);
  EXPECT_EQ(Count("adTimer45_sec_timer"), 1);
  // FirstInterTimer was not supplied, so its event carries the default 30.
  EXPECT_EQ(Count("firstAdTimer_30_sec_timer"), 1);
  // Comparing whole vectors fixes the order of the design events and rules out extra ones.
  EXPECT_EQ(Names("GameAnalytics", "NewDesignEvent"),
            (std::vector<std::string>{"adTimer45_sec_timer", "firstAdTimer_30_sec_timer", "matureLevels_True",
                                      "dropDownMenu_False"}));
  EXPECT_EQ(AppMetricaTexts("Extras")[0], R"({"adTimer":"45_sec_timer"})");
  EXPECT_TRUE(PrimaryAdNetwork::RemoteConfigReady && PrimaryAdNetwork::RemoteConfigReadable);

  Launch({{"InterstitialTimer", 60}});
  // The tunable follows the new value on each launch; the stored flag holds back the report alone.
  EXPECT_EQ(PlayerPrefsHandler::TimerAmount, 60.0);
  EXPECT_EQ(Count("adTimer60_sec_timer"), 0) << "the report is sent once per installation";
  EXPECT_TRUE(Rows("GameAnalytics", "NewDesignEvent").empty());
}

// A faulted fetch reports the defaults it falls back to, but the fetched values are still
// reported (once) by the first later launch whose fetch succeeds.
TEST_F(RemoteConfigTest, TimerValuesAreReportedOnceAFetchSucceedsAfterAFaultedOne) {
  Launch({{"InterstitialTimer", 45}}, "faulted");
  EXPECT_EQ(Count("adTimer_default_30_sec_timer"), 1);
  // The flag must stay unset after the faulted fetch. If reporting the default 30 set it, the
  // fetched 45 would be held back on the next launch.
  EXPECT_NE(engine::Store::GetInt("TimerReport", 0), 1);
  Launch({{"InterstitialTimer", 45}});
  EXPECT_EQ(Count("adTimer45_sec_timer"), 1);
  EXPECT_EQ(engine::Store::GetInt("TimerReport", 0), 1);
  Launch({{"InterstitialTimer", 45}});
  EXPECT_EQ(Count("adTimer45_sec_timer"), 0) << "then never again";
}

TEST_F(RemoteConfigTest, MatureLevelsDecideTheStoredSettingOnTheFirstLaunchOnly) {
  Launch({{"MatureLevels", false}});
  EXPECT_FALSE(PlayerPrefsHandler::IsToIncludeMatureLevels);
  EXPECT_EQ(PrefsData::IsMatureLevels.Get(), 0);
  // This stored mark separates the first launch from later ones. On the second launch the tunable
  // turns true, but the stored setting keeps the 0 written here.
  EXPECT_EQ(PrefsData::IsAlreadyDataFetched.Get(), 1);

  Launch({{"MatureLevels", true}});
  EXPECT_TRUE(PlayerPrefsHandler::IsToIncludeMatureLevels);
  EXPECT_EQ(PrefsData::IsMatureLevels.Get(), 0) << "the player's setting stays";
}

TEST_F(RemoteConfigTest, EveryParameterReachesItsTunable) {
  // The values differ from the defaults that other tests here show (30, 50, 0.1, 5, 100), so a
  // parameter that was not copied cannot pass unnoticed. NextBtnOnLevelComplete comes as the text
  // "true" to show that a boolean is also read from a string.
  Launch({{"FirstInterTimer", 20},
          {"NormalForce", 70},
          {"DeathForce", 250},
          {"ZeridiCampaignTargetRev", 0.25},
          {"ShakePunch", false},
          {"DropDownMenu", true},
          {"NextBtnOnLevelComplete", "true"},
          {"ShowAgePanel", true},
          {"SettingAlertLevel", 80},
          {"zeridi_inter_imp_count", 7},
          {"zeridi_ad_imp_count", 20},
          {"Zeridi_LevelNo", 50}});
  using P = PlayerPrefsHandler;
  EXPECT_EQ(P::FirstInterTimer, 20.0);
  EXPECT_EQ(P::PunchForceNormal, 70.0);
  EXPECT_EQ(P::PunchForceAfterDeath, 250.0);
  EXPECT_EQ(P::ZeridiTargetRev, 0.25);
  EXPECT_FALSE(P::ToShakePunch);
  EXPECT_TRUE(P::IsToIncludeDropDownMenu);
  EXPECT_TRUE(P::IsToShowNextButtonOnLevelComplete);
  EXPECT_TRUE(P::IsToShowAgePane);
  EXPECT_EQ(P::FetchedDataSettingAlertLevel, 80);
  EXPECT_EQ(P::InterRewardedImpressionCount, 7);
  EXPECT_EQ(P::AllImpressionCount, 20);
  EXPECT_EQ(P::LevelRevLevelCount, 50);
  EXPECT_EQ(Count("dropDownMenu_True"), 1);
}

TEST_F(RemoteConfigTest, ParametersTheServerLacksTakeTheRegisteredDefaults) {
  // An empty object means the fetch succeeds but supplies no parameter. That differs from a bad
  // value: a missing ShakePunch becomes true here, while an unreadable one stays false in the next
  // test.
  Launch(nlohmann::json::object());
  EXPECT_TRUE(PlayerPrefsHandler::ToShakePunch) << "registered true, compiled false";
  EXPECT_EQ(PlayerPrefsHandler::TimerAmount, 30.0);
  EXPECT_EQ(PlayerPrefsHandler::LevelRevLevelCount, 100);
}

TEST_F(RemoteConfigTest, BadRemoteValuesKeepTheCompiledDefaultAndWarnOnce) {
  // The capture has to exist before Launch(), since the warnings are logged while the values are
  // copied.
  engine::LogCapture log;
  // Each bad entry breaks in its own way: text for a number, a fraction, a negative force, "NaN",
  // a word that is no boolean, and a count of zero. DeathForce is the one good value, showing that
  // a rejected neighbour does not stop the copy.
  Launch({{"InterstitialTimer", "soon"},
          {"FirstInterTimer", 12.5},
          {"NormalForce", -5},
          {"ZeridiCampaignTargetRev", "NaN"},
          {"ShakePunch", "maybe"},
          {"zeridi_inter_imp_count", 0},
          {"DeathForce", 300}});
  using P = PlayerPrefsHandler;
  EXPECT_EQ(P::TimerAmount, 30.0);
  EXPECT_EQ(P::FirstInterTimer, 30.0);
  EXPECT_EQ(P::PunchForceNormal, 50.0);
  // Compared in single precision, so the default passes whether it is held as 0.1 or as a widened
  // 0.1f.
  EXPECT_FLOAT_EQ(static_cast<float>(P::ZeridiTargetRev), 0.1f);
  EXPECT_FALSE(P::ToShakePunch) << "compiled false";
  EXPECT_EQ(P::InterRewardedImpressionCount, 5);
  EXPECT_EQ(P::PunchForceAfterDeath, 300.0) << "the good values are still copied";
  for (const char* key :
       {"\"InterstitialTimer\"", "\"FirstInterTimer\"", "\"NormalForce\"", "\"ZeridiCampaignTargetRev\"", "\"ShakePunch\"",
        "\"zeridi_inter_imp_count\""})
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, key), 1) << key;
  // The event carries the 30 in use, not the rejected text "soon".
  EXPECT_EQ(Count("adTimer30_sec_timer"), 1);

  // Copied again in the same process: no second warning.
  MakeManager()->firebaseManager->CopyRemoteValues();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"InterstitialTimer\""), 1);
}

TEST_F(RemoteConfigTest, FailuresLeaveTheTunablesAndTellTheNetworkChoice) {
  struct Case {
    const char* fetch;
    bool defaultReport;
    bool told;  // OnRemoteConfigReady(true)
  };
  // Faulted and throttled fetches send the default-timer event; pending and canceled ones stay
  // silent. In all four cases the network choice is still told, so it is not left waiting on a
  // fetch that brings nothing.
  for (Case c : {Case{"faulted", true, true}, Case{"throttled", true, true}, Case{"pending", false, true},
                 Case{"canceled", false, true}}) {
    SCOPED_TRACE(c.fetch);
    engine::World::Get().Reset();
    // Clears the stored flags so that each case starts as a new installation.
    engine::Store::DeleteAll();
    Sandbox::Mutable().remoteConfig.values = {{"InterstitialTimer", 45}};
    Sandbox::Mutable().remoteConfig.fetch = c.fetch;
    MakeManager();
    RunSeconds(2);
    // The sandbox offers 45, so 30 shows that nothing from the failed fetch leaked into the
    // tunable.
    EXPECT_EQ(PlayerPrefsHandler::TimerAmount, 30.0);
    EXPECT_EQ(Count("adTimer_default_30_sec_timer"), c.defaultReport ? 1 : 0);
    EXPECT_EQ(PrimaryAdNetwork::RemoteConfigReady, c.told);
  }

  // Dependencies unavailable: Firebase unused, the choice told that the values cannot be read.
  engine::World::Get().Reset();
  engine::LogCapture log;
  Sandbox::Mutable().firebase.dependencyStatus = "UnavailableUpdaterequired";
  MakeManager();
  RunSeconds(1);
  EXPECT_FALSE(FirebaseManager::IsFirebaseInitialized());
  // Ready together with not readable tells the choice to go on without remote values; no fetch is
  // even attempted.
  EXPECT_TRUE(PrimaryAdNetwork::RemoteConfigReady);
  EXPECT_FALSE(PrimaryAdNetwork::RemoteConfigReadable);
  EXPECT_TRUE(Rows("Firebase", "RemoteConfig.Fetch").empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableUpdaterequired"), 1);
}

}  // namespace
