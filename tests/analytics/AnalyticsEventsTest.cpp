// The event fan-out: names, values and call order on the services, the "if ready" rule,
// AppMetrica's nested JSON, attribution and consent.
#include <algorithm>

#include "analytics/AppmetricaAnalytics.h"
#include "analytics/ProgressionHandler.h"
#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "sdk/AppMetrica.h"
#include "tests/analytics/AnalyticsFixture.h"

using GameAnalyticsSDK::GAProgressionStatus;
using Torvik::Smackaroo::Scripts::Helpers::PrefsData;
using Torvik::Smackaroo::Scripts::Managers::GameEvents;

namespace {

// Checks how one analytics call spreads to Firebase, GameAnalytics, AppMetrica and Adjust: which
// of them get it, under what name, with what JSON and in what order. The fixture tests trigger
// events and compare the rows the services recorded, using row ids to tell new calls from earlier
// ones. Firebase readiness is shared static state that some events depend on, so tests either wait
// for it or set it. This first test needs no fixture, as GetJsonFromParams only turns strings into
// text.
TEST(GetJsonFromParams, NestsEveryValueButTheLastAndEscapesWhatJsonNeeds) {
  struct Case {
    std::vector<std::string> values;
    std::string json;
  };
  // The last value is the innermost one and each value before it becomes a key around it, so three
  // values give two nested objects. A single value is just a quoted string, and none gives empty
  // text.
  for (const Case& c : {Case{{}, ""},
                        Case{{"a"}, R"("a")"},
                        Case{{"Level_7", "Complete"}, R"({"Level_7":"Complete"})"},
                        Case{{"Mode_1", "Level_2", "Start"}, R"({"Mode_1":{"Level_2":"Start"}})"},
                        Case{{"say \"hi\"", "back\\slash"}, R"({"say \"hi\"":"back\\slash"})"}}) {
    SCOPED_TRACE(testing::PrintToString(c.values));
    std::string text = AppmetricaAnalytics::GetJsonFromParams(c.values);
    EXPECT_EQ(text, c.json);
    // Empty text is not valid JSON, so only the other results are parsed. With exceptions switched
    // off, a parse error is reported as a discarded value instead of being thrown.
    if (!c.values.empty()) {
      EXPECT_FALSE(nlohmann::json::parse(text, nullptr, false).is_discarded()) << text;
    }
  }
}

TEST_F(AnalyticsTest, ReportCustomEventSendsNothingWithoutValues) {
  // An empty list must send no event at all, not one with an empty body; a single value goes out
  // as a bare JSON string.
  AppmetricaAnalytics::ReportCustomEvent(AnalyticsType::Extras, {});
  EXPECT_TRUE(Rows("AppMetrica", "ReportEvent").empty());
  AppmetricaAnalytics::ReportCustomEvent(AnalyticsType::Extras, {"Knife"});
  EXPECT_EQ(AppMetricaTexts("Extras"), std::vector<std::string>{R"("Knife")"});
}

// Completing level 7 before and after Firebase is ready: GameAnalytics and AppMetrica always,
// the Firebase event only once ready (skipped before, not sent later), in the order GA, FB, AM.
TEST_F(AnalyticsTest, IfReadyEventsAreSkippedBeforeFirebaseIsReadyAndSentAfter) {
  // Set before the manager is made, so that the events below are sent while Firebase is still half
  // a second from ready.
  Sandbox::Mutable().firebase.dependencySeconds = 0.5;
  AnalyticsManager* m = MakeManager();
  m->ProgressionEventSingleMode(GAProgressionStatus::Complete, 7);
  m->SelectingPunchEvent("Knife");
  m->InternetInStartEvent();  // not an "if ready" event: to Firebase at once
  EXPECT_FALSE(FirebaseManager::IsFirebaseInitialized());
  // Of the three events sent so far only the connection event is here; the level and selection
  // events were skipped for Firebase.
  EXPECT_EQ(Names("Firebase", "LogEvent"), std::vector<std::string>{"Internet_Connected_at_Start"});

  RunSeconds(0.6);
  ASSERT_TRUE(FirebaseManager::IsFirebaseInitialized());
  // Marks the last row so far. The same two events are sent again, and only rows with a higher id
  // belong to the second round.
  const int64_t before = Rows("").back().id;
  m->ProgressionEventSingleMode(GAProgressionStatus::Complete, 7);
  m->SelectingPunchEvent("Knife");

  std::vector<Journal::Row> after;
  // Walks all services in recorded order, which is what makes the order checks possible. From
  // Firebase only LogEvent rows are kept, so that its other calls cannot shift the positions.
  for (const Journal::Row& r : Rows("")) {
    if (r.id > before && r.service != "Firebase") after.push_back(r);
    if (r.id > before && r.service == "Firebase" && r.call == "LogEvent") after.push_back(r);
  }
  // Two events times three services; asserted first because the checks below index up to 5.
  ASSERT_EQ(after.size(), 6u);
  EXPECT_EQ(after[0].service + ":" + after[0].name, "GameAnalytics:Level_7");
  EXPECT_EQ(Args(after[0])["status"], "Complete");
  EXPECT_EQ(after[1].service + ":" + after[1].name, "Firebase:CompleteLevel_7");
  EXPECT_EQ(after[2].service + ":" + after[2].name, "AppMetrica:GameData");
  EXPECT_EQ(Args(after[2])["json"], R"({"Level_7":"Complete"})");
  // A selection sends to Firebase before GameAnalytics.
  EXPECT_EQ(after[3].service + ":" + after[3].name, "Firebase:Knife");
  EXPECT_EQ(after[4].service + ":" + after[4].name, "GameAnalytics:Knife");
  EXPECT_EQ(after[5].service + ":" + after[5].name, "AppMetrica:Extras");
  std::vector<std::string> firebase = Names("Firebase", "LogEvent");
  // Counted over the whole test, not just the second round: two rows would mean the skipped event
  // had been held back and sent later.
  EXPECT_EQ(std::count(firebase.begin(), firebase.end(), "CompleteLevel_7"), 1);
}

TEST_F(AnalyticsTest, EventTableNamesAndValues) {
  AnalyticsManager* m = MakeManager();
  // Set directly instead of waiting, since otherwise the "if ready" events would be missing from
  // the Firebase column.
  FirebaseManager::_firebaseInitialized = true;
  // Gives the settings event a known level: 12 appears in its Firebase name and its AppMetrica
  // value, but not in its GameAnalytics name.
  PrefsData::GetLevelCount = 12;
  // Each list holds what one service must receive, in order. An empty list means that it receives
  // nothing, as with AppMetrica for the privacy event.
  struct Case {
    std::function<void()> send;
    std::vector<std::string> firebase, gameAnalytics, appMetrica;
  };
  // The same event is shaped differently for each service. A failed level 9 in mode 2 is
  // "FailMode2Level9" for Firebase, plain "Mode2Level9" for GameAnalytics, and nested keys with
  // "Fail" innermost for AppMetrica. Ratings drop a zero fraction: 4.0 becomes "4", while 3.5
  // keeps its digit.
  const std::vector<Case> cases{
      {[&] { m->CustomProgressionEventSingleMode(GAProgressionStatus::Start, 3, "GameEnter"); },
       {"StartGameEnter"}, {"GameEnter"}, {R"({"GameEnter":"Start"})"}},
      {[&] { m->ProgressionEventMultipleModes(GAProgressionStatus::Fail, 2, 9); },
       {"FailMode2Level9"}, {"Mode2Level9"}, {R"({"Mode_2":{"Level_9":"Fail"}})"}},
      {[&] { m->SendRewardReceivedEvent("WhipLash"); }, {"RewardReceived_WhipLash"}, {"WhipLash"},
       {R"("RewardReceived_WhipLash")"}},
      {[&] { m->SendShowingInterApplovinEvent(); }, {"Show_AppLovinInterstitial", "ad_inter"}, {"AppLovinInterstitial"},
       {R"("Show_AppLovinInterstitial")"}},
      {[&] { m->SendFailedRewardedEvent(); }, {"FailedShow_RewardedVideo"}, {"RewardedVideo"},
       {R"("FailedShow_RewardedVideo")"}},
      {[&] { m->ReviewsErrorEvent("AdjustSound"); }, {"RateUs_Error_AdjustSound"}, {"AdjustSound"},
       {R"("AdjustSound")"}},
      {[&] { m->SendRatingEvent(3.5f); }, {"game_rating_3.5"}, {"game_rating_3.5"}, {R"({"game_rating":"3.5"})"}},
      {[&] { m->SendRatingEvent(4.0f); }, {"game_rating_4"}, {"game_rating_4"}, {R"({"game_rating":"4"})"}},
      {[&] { m->LogSettingButtonClickedEvent(); }, {"settingButtonClicked_12"}, {"settingButtonClicked"},
       {R"({"SettingButtonClicked":"12"})"}},
      {[&] { m->NoInternetInGameEvent(); }, {"Internet_Not_Connected_InGame"}, {"Internet_Not_Connected_InGame"},
       {R"({"Internet_Not_Connected_InGame":"InGame"})"}},
      {[&] { m->LogBeforePrivacyEvent(); }, {"Before_Privacy"}, {"Privacy"}, {}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    // Before the first case the journal may be empty, and back() on an empty list is undefined, so
    // 0 stands for no earlier row.
    const int64_t before = Rows("").empty() ? 0 : Rows("").back().id;
    cases[i].send();
    std::vector<std::string> fb, ga, am;
    for (const Journal::Row& r : Rows("")) {
      if (r.id <= before) continue;
      if (r.service == "Firebase" && r.call == "LogEvent") fb.push_back(r.name);
      if (r.service == "GameAnalytics") ga.push_back(r.name);
      // AppMetrica is compared by its JSON because the row name holds only the event type, such as
      // "GameData" or "Extras".
      if (r.service == "AppMetrica") am.push_back(Args(r)["json"]);
    }
    EXPECT_EQ(fb, cases[i].firebase);
    EXPECT_EQ(ga, cases[i].gameAnalytics);
    EXPECT_EQ(am, cases[i].appMetrica);
  }
}

TEST_F(AnalyticsTest, ProgressionHandlerForwardsLevelsAndCountsCompletedLevelsForRevenue) {
  MakeManager();
  // The manager is made first because the handler passes its level calls on to analytics.
  engine::SceneObject::Create("ProgressionHandler")->AddComponent<ProgressionHandler>();
  ASSERT_TRUE(ProgressionHandler::Instance);
  ProgressionHandler::Instance->LevelStart(4);
  ProgressionHandler::Instance->LevelComplete(4);
  ProgressionHandler::Instance->LevelFail(5);
  EXPECT_EQ(AppMetricaTexts("GameData"),
            (std::vector<std::string>{R"({"Level_4":"Start"})", R"({"Level_4":"Complete"})", R"({"Level_5":"Fail"})"}));
  // Start, complete and fail were each called once, and only the completion raises the stored
  // counter.
  EXPECT_EQ(engine::Store::GetInt("LevelRev_LevelsPlayed", 0), 1);

  // A second handler (the first scene loaded again) goes; the first stays the instance.
  ProgressionHandler* first = ProgressionHandler::Instance.get();
  engine::SceneObject::Create("ProgressionHandler")->AddComponent<ProgressionHandler>();
  Frame();
  EXPECT_EQ(ProgressionHandler::Instance.get(), first);
}

// A plain function with a global counter gives Listen and Remove the same function pointer, which
// a capturing lambda could not do.
int g_organicSignals = 0;
void CountOrganic() { ++g_organicSignals; }

TEST_F(AnalyticsTest, OrganicAttributionMarksThePlayerAndAppLovinWins) {
  struct Case {
    const char* network;
    int organic;
  };
  // The middle case contains the word "Organic" yet must not count as organic, because the
  // AppLovin name takes precedence.
  for (Case c : {Case{"Organic", 1}, Case{"Applovin Organic", 0}, Case{"Facebook Installs", 0}}) {
    SCOPED_TRACE(c.network);
    engine::World::Get().Reset();
    // The organic mark is stored, so without clearing it the 1 from the first case would carry
    // over into the next two.
    engine::Store::DeleteAll();
    g_organicSignals = 0;
    GameEvents::OrganicUserDetected.Listen(&CountOrganic);
    // Delivered by the Adjust stand-in, as the sandbox names it.
    Sandbox::Mutable().attribution = {c.network, 0.5};
    engine::SceneObject* o = engine::SceneObject::Create("Adjust");
    o->AddComponent<AdjustComponent>()->appToken = "token-for-tests";
    MakeManager();
    RunSeconds(0.6);
    EXPECT_EQ(Names("Adjust", "Attribution"), std::vector<std::string>{c.network});
    EXPECT_EQ(PrefsData::IsOrganicUser.Get(), c.organic);
    // The event must fire exactly once for an organic player and not at all otherwise, so the
    // expected count equals the flag.
    EXPECT_EQ(g_organicSignals, c.organic);
    // Removed in each round; a listener left behind could be counted again in the next case.
    GameEvents::OrganicUserDetected.Remove(&CountOrganic);
  }
}

TEST_F(AnalyticsTest, ConsentGoesToAdjustAsGoogleDmaOptionsWithoutAnEnabledState) {
  AnalyticsManager* m = MakeManager();
  // The first argument is the EEA flag and the second the consent. That one consent number fills
  // both ad_personalization and ad_user_data, and is sent as text.
  m->AdjustUpdateOption("1", 0);
  auto rows = Rows("Adjust", "TrackThirdPartySharing");
  ASSERT_EQ(rows.size(), 1u);
  nlohmann::json a = Args(rows[0]);
  // Null means the call carries only the options and neither switches third-party sharing on nor
  // off.
  EXPECT_TRUE(a["enabled"].is_null());
  EXPECT_EQ(a["granularOptions"]["google_dma"],
            (nlohmann::json{{"eea", "1"}, {"ad_personalization", "0"}, {"ad_user_data", "0"}}));
  // The manager also keeps both values itself, as numbers and not as the strings sent to Adjust.
  EXPECT_EQ(m->adsPersonalized, 0);
  EXPECT_EQ(m->adUserData, 0);
}

TEST_F(AnalyticsTest, SecretsNeverReachTheJournalInTheClear) {
  engine::SceneObject* o = engine::SceneObject::Create("Sdk");
  o->AddComponent<AdjustComponent>()->appToken = "adjust-secret-token";
  Io::AppMetrica::AppMetrica::Activate({"appmetrica-secret-key", true});
  for (const Journal::Row& r : Rows("")) {
    // Searches for the beginning of each secret, not the whole string, so a shortened token in the
    // arguments would be caught too.
    EXPECT_EQ(r.args.find("adjust-secret"), std::string::npos) << r.args;
    EXPECT_EQ(r.args.find("appmetrica-secret"), std::string::npos) << r.args;
  }
}

}  // namespace
