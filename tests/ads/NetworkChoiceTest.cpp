// The launch's primary network: a saved group, a remote group, the 5 s timeout, a forced
// network and a debug test value; and the reports that go with each.
#include <filesystem>
#include <fstream>

#include "engine/core/SceneObject.h"
#include "engine/data/Resources.h"
#include "tests/ads/AdsFixture.h"

namespace {

// Checks how PrimaryAdNetwork settles on MAX or Metica for a launch, and what it then saves and
// reports. A test either saves a group before Bootstrap, which resolves at once, or leaves none
// and lets the answer come from the Firebase objects, a direct OnRemoteConfigReady call or the
// timeout. UseMetica is the network of this launch, while SavedChoice (-1 none, 0 MAX, 1 Metica)
// is what the next launch starts from, so an answer that comes too late changes only the second.
class NetworkChoiceTest : public AdsTest {
 protected:
  // A usable Metica configuration among the resources (without one Metica cannot start).
  void SetUp() override {
    AdsTest::SetUp();
    old_ = engine::Resources::Root();
    root_ = TempDir("smk-ads-choice");
    // UseRemoteSwitch is off so that the layer does not decline by itself: with the switch on and
    // a false default, a Metica launch falls back to MAX.
    std::ofstream(root_ / "MeticaAdsConfig.asset.json") << R"({"class":"MeticaAdsConfig","fields":{
      "AppId":"app","ApiKey":"key","MaxSdkKey":"max","AndroidInterstitial":"mi","AndroidRewarded":"mr",
      "UseRemoteSwitch":false}})";
    engine::Resources::SetRoot(root_);
  }
  void TearDown() override {
    AdsTest::TearDown();
    engine::Resources::SetRoot(old_);
    std::filesystem::remove_all(root_);
  }
  void Firebase(const nlohmann::json& values, double dependencySeconds = 0.1) {
    Sandbox::Mutable().remoteConfig.values = values;
    Sandbox::Mutable().firebase.dependencySeconds = dependencySeconds;
    engine::SceneObject* a = engine::SceneObject::Create("AnalyticsManager");
    // Kept inactive until both components exist and firebaseManager is set, so that neither starts
    // without the link.
    a->SetActive(false);
    auto* firebase = a->AddComponent<FirebaseManager>();
    a->AddComponent<AnalyticsManager>()->firebaseManager = firebase;
    a->SetActive(true);
  }
  static bool TimeoutObjectExists() {
    auto* o = engine::World::Get().persistentScene()->Find("PrimaryAdNetworkTimeout");
    // A destroyed object can still be found until its removal is carried out, so a pending one
    // counts as gone.
    return o && !o->isDestroyPending();
  }
  std::filesystem::path root_, old_;
  std::vector<std::string> AdsNetworkEvents() {
    std::vector<std::string> out;
    for (const auto& r : Rows("AppMetrica", "ReportEvent", "Extras")) {
      std::string json = Args(r)["json"];
      if (json.find("Ads_Network") != std::string::npos) out.push_back(json);
    }
    return out;
  }
};

TEST_F(NetworkChoiceTest, SavedGroupChoosesAtOnceWithoutWaiting) {
  PrimaryAdNetwork::SetSavedChoice(1);
  PrimaryAdNetwork::Bootstrap();
  EXPECT_TRUE(PrimaryAdNetwork::IsResolved);
  EXPECT_TRUE(PrimaryAdNetwork::UseMetica);
  EXPECT_FALSE(TimeoutObjectExists());
  // The remote group contradicts the saved one on purpose, so the checks can tell the running
  // network from the one saved for later.
  Firebase({{"MaxMeticaRCValue", "max"}});
  RunSeconds(2);
  EXPECT_TRUE(PrimaryAdNetwork::UseMetica) << "a later remote group applies from the next launch";
  EXPECT_EQ(PrimaryAdNetwork::SavedChoice(), 0) << "but is saved";
  EXPECT_EQ(PrimaryAdNetwork::ReportedValue(), "METICA");
}

TEST_F(NetworkChoiceTest, RemoteGroupFromTheServerIsSavedAndChosen) {
  PrimaryAdNetwork::Bootstrap();
  EXPECT_FALSE(PrimaryAdNetwork::IsResolved);
  EXPECT_TRUE(TimeoutObjectExists());
  // The spaces and the mixed case are deliberate: the group must be recognised in spite of them.
  Firebase({{"MaxMeticaRCValue", " Metica "}});
  RunSeconds(2);
  EXPECT_TRUE(PrimaryAdNetwork::IsResolved);
  EXPECT_TRUE(PrimaryAdNetwork::UseMetica);
  EXPECT_EQ(PrimaryAdNetwork::SavedChoice(), 1);
  EXPECT_EQ(PrimaryAdNetwork::ReportedValue(), "METICA");
  // Together with the 2 s above this passes the 5 s limit, so a timeout still running would have
  // shown itself as a second report.
  RunSeconds(4);
  EXPECT_FALSE(TimeoutObjectExists()) << "the wait ended";
  EXPECT_EQ(AdsNetworkEvents().size(), 1u) << "one report per launch";
}

TEST_F(NetworkChoiceTest, RemoteValuesWithoutAGroup) {
  struct Case {
    nlohmann::json values;
    std::string report;
  };
  for (const Case& c : {Case{{{"MaxMeticaRCValue", "none"}}, "Unassigned_not_enrolled"},
                        Case{{{"InterstitialTimer", 40}}, "Unassigned_no_key"},
                        Case{nlohmann::json::object(), "Unassigned_no_config"}}) {
    SCOPED_TRACE(c.values.dump());
    // Each case needs a launch with nothing saved or resolved, so the fixture is rebuilt inside
    // the loop.
    TearDown();
    SetUp();
    PrimaryAdNetwork::Bootstrap();
    Firebase(c.values);
    RunSeconds(2);
    EXPECT_TRUE(PrimaryAdNetwork::IsResolved);
    EXPECT_FALSE(PrimaryAdNetwork::UseMetica) << "default MAX";
    EXPECT_EQ(PrimaryAdNetwork::SavedChoice(), -1) << "nothing saved";
    EXPECT_EQ(PrimaryAdNetwork::ReportedValue(), c.report);
  }
}

TEST_F(NetworkChoiceTest, NoAnswerWithinFiveSecondsFallsBackToMax) {
  PrimaryAdNetwork::Bootstrap();
  Firebase({{"MaxMeticaRCValue", "metica"}}, /*dependencySeconds=*/8);
  // The limit is checked from both sides, at 4.9 s and 5.1 s, while Firebase needs 8 s to become
  // ready.
  RunSeconds(4.9);
  EXPECT_FALSE(PrimaryAdNetwork::IsResolved);
  RunSeconds(0.2);
  EXPECT_TRUE(PrimaryAdNetwork::IsResolved);
  EXPECT_FALSE(PrimaryAdNetwork::UseMetica);
  EXPECT_EQ(PrimaryAdNetwork::ReportedValue(), "Unassigned_timeout");
  // Now at 9.1 s, past the 8 s Firebase needs, so the late group has arrived.
  RunSeconds(4);
  EXPECT_FALSE(PrimaryAdNetwork::UseMetica) << "the late group does not switch this launch";
  EXPECT_EQ(PrimaryAdNetwork::SavedChoice(), 1) << "it is saved for the next";
  EXPECT_EQ(AdsNetworkEvents().size(), 1u) << "no second event";
}

TEST_F(NetworkChoiceTest, ForcedNetworkSavesAndReportsNothing) {
  PrimaryAdNetwork::SetSavedChoice(0);
  PrimaryAdNetwork::Bootstrap();
  PrimaryAdNetwork::ApplyForcedNetwork(true);
  EXPECT_TRUE(PrimaryAdNetwork::UseMetica) << "takes over a resolved launch";
  // Remote values arriving after the force must leave the saved 0 alone and add no report.
  PrimaryAdNetwork::OnRemoteConfigReady(true);
  EXPECT_EQ(PrimaryAdNetwork::SavedChoice(), 0);
  EXPECT_TRUE(PrimaryAdNetwork::ReportedValue().empty());
  EXPECT_TRUE(AdsNetworkEvents().empty());
}

TEST_F(NetworkChoiceTest, TestValueCountsAsAServerValue) {
  PrimaryAdNetwork::Bootstrap();
  // Set before OnRemoteConfigReady, which reads it. No Firebase objects exist here and the call
  // passes false, yet the value is saved, chosen and reported like a real group.
  PrimaryAdNetwork::SetTestRemoteValue(PrimaryAdNetwork::TestRemoteValue::Metica);
  PrimaryAdNetwork::OnRemoteConfigReady(false);
  EXPECT_EQ(PrimaryAdNetwork::SavedChoice(), 1);
  EXPECT_TRUE(PrimaryAdNetwork::UseMetica);
  EXPECT_EQ(PrimaryAdNetwork::ReportedValue(), "METICA");
}

// A Metica group whose layer cannot start (here: no configuration) runs on MAX and says so.
TEST_F(NetworkChoiceTest, MeticaGroupThatCannotStartReportsMax) {
  std::filesystem::remove(root_ / "MeticaAdsConfig.asset.json");
  PrimaryAdNetwork::SetSavedChoice(1);
  PrimaryAdNetwork::Bootstrap();
  Ads_().consent.region = "other";
  Launch();
  RunSeconds(4);
  EXPECT_EQ(Count("MAX", "InitializeSdk"), 1) << "MAX serves the launch";
  EXPECT_EQ(PrimaryAdNetwork::ReportedValue(), "MAX");
  // The whole list is compared, so an earlier METICA event would fail the test too: the report
  // names the network that serves, not the saved group.
  EXPECT_EQ(AdsNetworkEvents(), (std::vector<std::string>{R"({"Ads_Network":"MAX"})"}));
}

TEST_F(NetworkChoiceTest, MediationStartsOnlyOnceWithTheFirstConsent) {
  PrimaryAdNetwork::SetSavedChoice(0);
  PrimaryAdNetwork::Bootstrap();
  Launch(/*consent=*/false);
  // The two calls carry opposite values, so the single recorded consent shows which one counted:
  // the first, false. The later true neither starts MAX again nor changes the consent.
  mediation->InitializeMax(false);
  mediation->InitializeMax(true);
  RunSeconds(1);
  ASSERT_EQ(Count("MAX", "SetHasUserConsent"), 1);
  EXPECT_EQ(Args(Rows("MAX", "SetHasUserConsent")[0])["consent"], false);
}

}  // namespace
