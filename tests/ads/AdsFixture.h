/*
 * Gives each test a clean world with the full set of ad objects and a way to read what the
 * services were asked to do. A test changes the sandbox through Ads_, calls Launch, moves time on
 * with Frame or RunSeconds, and then checks the journal through Rows, Count and Args. SetUp and
 * TearDown clear the same state, so nothing in the world, the stores or the static flags is
 * carried from one test to the next.
 */
#pragma once
// A launch of the game's ad setup as the splash scene holds it (facade and pacing, mediation,
// AdMob, app-open, consent, analytics), on the sandbox ad services, with frame helpers that
// let the services' own thread finish before each frame so runs repeat exactly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/Ads.h"
#include "ads/AdmobManager.h"
#include "ads/AdsManager.h"
#include "ads/AdsUI.h"
#include "ads/AppOpenAdCaller.h"
#include "analytics/PrimaryAdNetwork.h"
#include "ads/UmpManager.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseManager.h"
#include "core/PlayerPrefsHandler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "sdk/AdSandbox.h"
#include "sdk/Journal.h"
#include "sdk/Sandbox.h"
#include "sdk/Ump.h"

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Get().Reset();
    engine::Store::DeleteAll();
    // The Android preferences are cleared apart from the engine store; both have to be empty for a
    // launch to count as a first one.
    AndroidSharedPreferences::Clear();
    // Set after the stores are emptied, so that the clearing cannot undo these two values.
    Torvik::Smackaroo::Scripts::Helpers::PlayerPrefsHandler::TimerAmount = 30;
    Torvik::Smackaroo::Scripts::Helpers::PlayerPrefsHandler::FirstInterTimer = 30;
    ResetFlags();
  }
  void TearDown() override {
    // The world goes first, so anything its objects write while they are being removed is cleared
    // by the lines below.
    engine::World::Get().Reset();
    engine::Store::DeleteAll();
    AndroidSharedPreferences::Clear();
    ResetFlags();
  }
  // These are static members, which outlive the world's objects, so they have to be reset by hand.
  // A test that launches twice calls this between the launches, without SetUp, to keep what is
  // stored.
  static void ResetFlags() {
    AdsCaller::IsInterstitialAdPresent = AdsCaller::IsCalledByIAP = AdsCaller::IsAdBreakActive = false;
    AdsCaller::IsAppOpenShowing = false;
    AdsCaller::IsBannerHeldBack = AdsCaller::BannerAskedWhileHeld = false;
    AppOpenAdCaller::IsInterstitialAdPresent = false;
    Ads::Instance.reset();
    AdsManager::Instance.reset();
    AdmobManager::Instance.reset();
  }

  // A new empty folder of its own (tests run in parallel processes).
  static std::filesystem::path TempDir(const std::string& stem) {
    // mkdtemp replaces the six X characters in place, which is why the pattern is a writable
    // string and is itself returned as the path.
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    // An empty path tells the caller that the folder could not be made.
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
  }

  // The sandbox for this launch (set before Launch).
  static AdSandbox::Settings& Ads_() { return AdSandbox::Mutable(); }

  // Builds the ad objects. `consent`: add the consent manager (else the ads start on the
  // facade's early banner request as if consent had been given).
  void Launch(bool consent = true) {
    engine::SceneObject* a = engine::SceneObject::Create("AnalyticsManager");
    // The object stays inactive while its components are added, so they are not enabled before
    // firebaseManager is set.
    a->SetActive(false);
    auto* firebase = a->AddComponent<FirebaseManager>();
    analytics = a->AddComponent<AnalyticsManager>();
    analytics->firebaseManager = firebase;
    a->SetActive(true);

    engine::SceneObject* m = engine::SceneObject::Create("AdsManager");
    mediation = m->AddComponent<AdsManager>();
    mediation->maxSdkKey = std::string(86, 'k');
    mediation->interstitialAdUnitId = "inter0000000001";
    mediation->rewardedAdUnitId = "rewarded00000001";
    // ConsentTest asks MaxSdk about this id by its text, so the two must change together.
    mediation->bannerAdUnitId = "banner0000000001";
    mediation->mRecAdUnitId = "mrec000000000001";

    engine::SceneObject* o = engine::SceneObject::Create("Ads");
    // Inactive for the same reason: Ads, AdsCaller and AppOpenAdCaller refer to one another and to
    // adsUI, and all these links are in place before the object is switched on.
    o->SetActive(false);
    ads = o->AddComponent<Ads>();
    caller = o->AddComponent<AdsCaller>();
    appOpen = o->AddComponent<AppOpenAdCaller>();
    appOpen->appOpenID = "appopen";
    ads->adsCaller = caller;
    caller->appOpen = appOpen;
    adsUI = engine::SceneObject::Create("AdsUI", o->transform());
    adsUI->AddComponent<AdsUI>();
    adsUI->SetActive(false);
    caller->adsUI = adsUI;
    o->SetActive(true);

    engine::SceneObject* g = engine::SceneObject::Create("AdmobManager");
    admob = g->AddComponent<AdmobManager>();
    admob->bannerID = "admob-banner";
    admob->interstitialAdID = "admob-inter";
    admob->rewardedAdID = "admob-rewarded";
    // Needs appOpen, so this object is built after the Ads object.
    admob->appOpenAdCaller = appOpen;

    // Without the manager nothing would report an outcome, so both flags are set directly. A test
    // may still change them between Launch and the first frame.
    if (consent) engine::SceneObject::Create("UmpManager")->AddComponent<UmpManager>();
    else UmpManager::ConsentKnown = UmpManager::PersonalisedAdsAllowed = true;
  }

  // The first flush lets finished service work reach this frame; the second completes what the
  // frame itself has asked for, so a check right after it does not depend on thread timing.
  static void Frame() {
    AdSandbox::FlushServiceThread();
    engine::World::Get().Frame(1.0f / 60);
    AdSandbox::FlushServiceThread();
  }
  static void RunSeconds(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame, so 4 seconds are 240 frames and 0.1 seconds
    // are 6, even if the product falls just short of a whole number.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
  }

  // The call may be a pattern, as in the tests' "Request*", which gathers several kinds of
  // request.
  static std::vector<Journal::Row> Rows(const std::string& service, const std::string& call = {},
                                        const std::string& name = {}) {
    return Journal::Query({service, call, name});
  }
  static int Count(const std::string& service, const std::string& call, const std::string& name = {}) {
    return static_cast<int>(Rows(service, call, name).size());
  }
  // The arguments are kept as JSON text. Text that does not parse throws, which fails the test.
  static nlohmann::json Args(const Journal::Row& r) { return nlohmann::json::parse(r.args); }

  // These are filled by Launch. A world reset does not set them back to null, so after one they
  // are usable again only once Launch has run.
  AnalyticsManager* analytics = nullptr;
  AdsManager* mediation = nullptr;
  Ads* ads = nullptr;
  AdsCaller* caller = nullptr;
  AppOpenAdCaller* appOpen = nullptr;
  AdmobManager* admob = nullptr;
  engine::SceneObject* adsUI = nullptr;
};
