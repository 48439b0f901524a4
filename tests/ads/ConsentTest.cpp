// Consent: nothing starts before the outcome is known; the outcome reaches MAX, Metica, every
// AdMob request and Adjust; a returning user is not asked again.
#include <filesystem>
#include <fstream>

#include "engine/data/Resources.h"
#include "sdk/MaxSdk.h"
#include "tests/ads/AdsFixture.h"

namespace {

// Adds shortcuts to the consent values that reached AdMob and Adjust, which are nested inside the
// journalled arguments.
class ConsentTest : public AdsTest {
 protected:
  // One entry for each AdMob request of whatever kind. The list may be empty, so a test that loops
  // over it should check its size first if it needs requests to have been made.
  std::vector<nlohmann::json> AdmobExtras() {
    std::vector<nlohmann::json> out;
    for (const auto& r : Rows("AdMob", "Request*")) out.push_back(Args(r)["extras"]);
    return out;
  }
  nlohmann::json AdjustOptions() {
    auto rows = Rows("Adjust", "TrackThirdPartySharing");
    // Takes the latest call. With no call the result is a null JSON value, so comparing one of its
    // fields with a string fails the expectation and does not index an empty list.
    return rows.empty() ? nlohmann::json() : Args(rows.back())["granularOptions"]["google_dma"];
  }
};

TEST_F(ConsentTest, NoNetworkStartsOrRequestsBeforeTheOutcomeIsKnown) {
  // The form takes 6 seconds, so the first check at 5 seconds falls while it is still unanswered.
  Ads_().consent.formSeconds = 6;
  Launch();
  RunSeconds(5);  // the facade's early banner request (2 s) came and went; the form is up
  // Shows that the early banner request was really made and held back. Without it, the zero counts
  // below could just mean that nothing had been asked yet.
  EXPECT_GE(Count("Ads", "BannerWaitsForConsent"), 1);
  EXPECT_EQ(Count("MAX", "*"), 0) << "MAX not started with an assumed consent";
  EXPECT_EQ(Count("AdMob", "Request*"), 0);
  // Brings the run to 9 seconds, past the end of the form.
  RunSeconds(4);
  ASSERT_EQ(Count("UMP", "FormAnswered"), 1);
  // Journal ids serve as the order of events: a larger id was recorded later, so MAX must have
  // started after the answer.
  int64_t answered = Rows("UMP", "FormAnswered")[0].id;
  ASSERT_EQ(Count("MAX", "InitializeSdk"), 1);
  EXPECT_GT(Rows("MAX", "InitializeSdk")[0].id, answered);
  EXPECT_EQ(Args(Rows("MAX", "SetHasUserConsent")[0])["consent"], true);
  RunSeconds(3);
  EXPECT_TRUE(MaxSdk::IsBannerShowing("banner0000000001")) << "the banner shows once it loads";
}

TEST_F(ConsentTest, RefusalGivesNonPersonalisedAdsEverywhereAndReachesAdjust) {
  engine::Store::SetInt("FirstLaunch", 2);  // not the first launch: app-open ads load too
  Ads_().consent.answer = "refuse";
  Launch();
  RunSeconds(8);
  // The default of 1 is the opposite of the expected value, so a missing key fails as well.
  EXPECT_EQ(engine::Store::GetInt("AdsPersonalized", 1), 0);
  EXPECT_EQ(Count("Firebase", "LogEvent", "ConsentForm_Shown"), 1);
  EXPECT_EQ(Count("Firebase", "LogEvent", "ConsentForm_Denied"), 1);
  EXPECT_EQ(Args(Rows("MAX", "SetHasUserConsent")[0])["consent"], false);
  auto extras = AdmobExtras();
  // An assertion on the size, because the loop below would pass on an empty list.
  ASSERT_EQ(extras.size(), 4u) << "banner, interstitial, rewarded, app-open";
  for (const auto& e : extras) EXPECT_EQ(e["npa"], "1");
  // Adjust receives these options as the strings "0" and "1", not as numbers or booleans.
  EXPECT_EQ(AdjustOptions()["ad_personalization"], "0");
  EXPECT_EQ(AdjustOptions()["ad_user_data"], "0");
  EXPECT_EQ(AdjustOptions()["eea"], "1");
}

// Every answer but "accept" is a refusal: non-personalised everywhere, and the event says so.
TEST_F(ConsentTest, OutcomesByAnswerAndRegion) {
  struct Case {
    std::string region, answer;
    int personalised;
    std::string event;  // the Firebase event of the outcome
  };
  // In the last case the region is outside the EEA, so no form appears, the "refuse" answer is not
  // used and the ads are personalised.
  for (const Case& c : {Case{"EEA", "accept", 1, "ConsentForm_Granted"}, Case{"EEA", "refuse", 0, "ConsentForm_Denied"},
                        Case{"EEA", "rejectAll", 0, "ConsentForm_Rejected"},
                        Case{"other", "refuse", 1, "ConsentForm_NotRequired_Granted"}}) {
    SCOPED_TRACE(c.region + " " + c.answer);
    // The framework calls SetUp once per test, not per loop pass, so each case clears the state of
    // the one before by hand.
    TearDown();
    SetUp();
    Ads_().consent.region = c.region;
    Ads_().consent.answer = c.answer;
    Launch();
    RunSeconds(4);
    // The default of -1 matches neither outcome, so a value that was not stored fails in each
    // case.
    EXPECT_EQ(engine::Store::GetInt("AdsPersonalized", -1), c.personalised);
    ASSERT_EQ(Count("MAX", "SetHasUserConsent"), 1);
    EXPECT_EQ(Args(Rows("MAX", "SetHasUserConsent")[0])["consent"], c.personalised == 1);
    EXPECT_EQ(Count("UMP", "FormAnswered"), c.region == "EEA" ? 1 : 0);
    EXPECT_EQ(Count("Firebase", "LogEvent", c.event), 1);
    EXPECT_EQ(Count("Firebase", "LogEvent", "ConsentForm_error_granted"), 0);
    // npa asks for non-personalised ads, so it is the inverse of the personalised flag: 1 gives
    // "0" and 0 gives "1".
    for (const auto& e : AdmobExtras()) EXPECT_EQ(e["npa"], c.personalised ? "0" : "1");
    for (const auto& r : Rows("AdMob", "Request*")) EXPECT_EQ(Args(r)["keywords"], nlohmann::json({"smackaroo"}));
    // The Adjust options are compared only for the EEA cases.
    if (c.region == "EEA") {
      std::string flag = c.personalised ? "1" : "0";
      EXPECT_EQ(AdjustOptions()["ad_personalization"], flag);
      EXPECT_EQ(AdjustOptions()["ad_user_data"], flag);
    }
  }
}

TEST_F(ConsentTest, ReturningUserIsNotAskedAgain) {
  auto dir = TempDir("smk-ads-returning");
  std::ofstream(dir / "sandbox.json") << R"({"ads": {"consent": {"answer": "refuse"}}})";
  // Restarts without clearing the store, unlike SetUp: only the objects and static flags go, and
  // the store and sandbox are opened again from the same folder, so the first launch's answer is
  // there for the second.
  auto launch = [&] {
    engine::World::Get().Reset();
    ResetFlags();
    ASSERT_TRUE(engine::Store::Open(dir.string()));
    ASSERT_TRUE(Sandbox::Load(dir.string()));
    Launch();
    RunSeconds(4);
  };
  launch();
  ASSERT_EQ(Count("UMP", "FormAnswered"), 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "shared_prefs.json")) << "the TCF values are kept on the device";
  launch();
  EXPECT_EQ(Count("UMP", "Updated", "Obtained"), 1);
  // The first launch logged one answer, so a count of zero also shows that the counts here cover
  // the second launch alone.
  EXPECT_EQ(Count("UMP", "FormAnswered"), 0);
  ASSERT_EQ(Count("MAX", "SetHasUserConsent"), 1);
  EXPECT_EQ(Args(Rows("MAX", "SetHasUserConsent")[0])["consent"], false) << "the stored refusal decides";
  // The objects are removed before the folder that holds their stored data is deleted.
  engine::World::Get().Reset();
  std::filesystem::remove_all(dir);
}

// A flow that ends without an answer is no consent: the ads start non-personalised, nothing is
// stored as an answer, and the next launch offers the form again.
TEST_F(ConsentTest, NoAnswerGivesNonPersonalisedAdsAndAsksAgainNextLaunch) {
  // The two faults end the flow at different steps, the consent update and the form, and both must
  // have the same result.
  for (std::string fault : {"updateError", "formError"}) {
    SCOPED_TRACE(fault);
    TearDown();
    SetUp();
    // Lets the app-open ad load as well, which makes the expected number of requests four.
    engine::Store::SetInt("FirstLaunch", 2);
    Ads_().consent.updateError = fault == "updateError";
    Ads_().consent.formError = fault == "formError";
    Launch();
    RunSeconds(5);
    ASSERT_EQ(Count("MAX", "SetHasUserConsent"), 1);
    EXPECT_EQ(Args(Rows("MAX", "SetHasUserConsent")[0])["consent"], false);
    auto extras = AdmobExtras();
    EXPECT_EQ(extras.size(), 4u) << "the ads do start";
    for (const auto& e : extras) EXPECT_EQ(e["npa"], "1");
    // Tests that the key is absent, not that it is 0, because a stored 0 would count as a refusal
    // the player had given.
    EXPECT_FALSE(engine::Store::HasKey("AdsPersonalized"));
    EXPECT_EQ(Count("Adjust", "TrackThirdPartySharing"), 0);

    // The store is deliberately left as it is here. If the failed flow had stored an answer, the
    // second launch would find it and the form would not be offered.
    engine::World::Get().Reset();
    ResetFlags();
    Ads_().consent.updateError = Ads_().consent.formError = false;
    Launch();
    RunSeconds(4);
    EXPECT_EQ(Count("UMP", "FormAnswered"), 1) << "asked again";
  }
}

TEST_F(ConsentTest, TheFacadeStartsNothingPersonalisedWithoutAnAnswer) {
  Launch(false);
  // Launch(false) has set both flags to true. Changing this one before the first frame leaves the
  // outcome known but without consent, so MAX does start and must be told false.
  UmpManager::PersonalisedAdsAllowed = false;  // the flow ended without an answer
  RunSeconds(3);
  ASSERT_EQ(Count("MAX", "SetHasUserConsent"), 1);
  EXPECT_EQ(Args(Rows("MAX", "SetHasUserConsent")[0])["consent"], false);
}

TEST_F(ConsentTest, RefusalReachesMetica) {
  auto root = TempDir("smk-ads-metica-res");
  std::ofstream(root / "MeticaAdsConfig.asset.json") << R"({"class":"MeticaAdsConfig","fields":{
    "AppId":"app","ApiKey":"key","MaxSdkKey":"max","AndroidInterstitial":"mi","AndroidRewarded":"mr",
    "UseRemoteSwitch":false}})";
  auto old = engine::Resources::Root();
  engine::Resources::SetRoot(root);
  // The choice is saved before Bootstrap, and both come before Launch, so the network is settled
  // when the ad objects are created.
  PrimaryAdNetwork::SetSavedChoice(1);
  PrimaryAdNetwork::Bootstrap();
  Ads_().consent.answer = "refuse";
  Launch();
  RunSeconds(5);
  // The resource root is shared by the whole process. It is put back before the assertions,
  // because a failing ASSERT leaves the test at once and would skip it.
  engine::Resources::SetRoot(old);
  std::filesystem::remove_all(root);
  ASSERT_EQ(Count("Metica", "SetHasUserConsent"), 1);
  EXPECT_EQ(Args(Rows("Metica", "SetHasUserConsent")[0])["value"], false);
  // The two Metica values are opposites: a refusal sends false for consent and true for
  // do-not-sell.
  EXPECT_EQ(Args(Rows("Metica", "SetDoNotSell")[0])["value"], true);
  EXPECT_EQ(Count("MAX", "InitializeSdk"), 0) << "Metica runs this launch";
}

}  // namespace
