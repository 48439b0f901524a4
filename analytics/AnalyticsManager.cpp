/*
 * Turns game, ad, revenue and consent reports into calls on several analytics services, which take
 * the same fact in different shapes: flat names in some, nested values in AppMetrica. OnCreated
 * has to run first, since it sets the logging switch, initialises GameAnalytics, starts the
 * Firebase manager and hooks up Adjust's attribution callback. Ad events funnel through
 * SendAdEvent. Mediated revenue from MAX and Metica meets in ReportMaxMediatedRevenue, once
 * Metica's data has been turned into a MAX record. Revenue also feeds LevelRevenueEvent and the
 * running totals of FirebaseCustomEvent, which sends its own event at a threshold.
 */
#include "analytics/AnalyticsManager.h"

#include "analytics/FirebaseCustomEvent.h"
#include "analytics/FirebaseManager.h"
#include "analytics/InvariantNumber.h"
#include "analytics/LevelRevenueEvent.h"
#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/FirebaseAnalytics.h"

using Firebase::Analytics::FirebaseAnalytics;
using Firebase::Analytics::Parameter;
using GameAnalyticsSDK::GAAdAction;
using GameAnalyticsSDK::GAAdType;
using GameAnalyticsSDK::GameAnalytics;
using GameAnalyticsSDK::GAProgressionStatus;
using Torvik::Smackaroo::Scripts::Helpers::PrefsData;
using Torvik::Smackaroo::Scripts::Managers::GameEvents;
using F = AppmetricaAnalytics::AdFormat;

namespace {
bool FirebaseReady() { return FirebaseManager::IsFirebaseInitialized(); }
void AM(AnalyticsType type, const std::vector<std::string>& values) { AppmetricaAnalytics::ReportCustomEvent(type, values); }
std::string N(int n) { return std::to_string(n); }
// The enum value is the array index. The enumerators start at 1, so slot 0 is an empty filler:
// NextLevel is 3 and picks names[3]. A new placement needs its name at the matching index, and
// reordering either list changes the event names sent.
const char* PlacementName(AnalyticsManager::AdPlacements p) {
  static const char* names[] = {"", "LevelComplete", "LevelFail", "NextLevel", "LevelRestart", "PauseGame", "LevelSelection"};
  return names[static_cast<int>(p)];
}
}  // namespace

void AnalyticsManager::OnCreated() {
  Instance = this;
  // Copied into a static atomic because ShowLogs is static and may be called from any thread. It
  // has to precede OnFireBase, whose later steps choose Firebase's log level from AreLogsEnabled.
  s_logsEnabled = showLogs;
  GameAnalytics::Initialize();
  if (firebaseManager) firebaseManager->OnFireBase();
  else engine::Log::Error("AnalyticsManager: no FirebaseManager set; remote configuration is not read", this);
  engine::World::Get().KeepAcrossLoads(sceneObject());
  // The attribution callback of Adjust comes here.
  engine::Ref<AnalyticsManager> self = this;
  // The lambda holds an engine::Ref and tests it on each call, so an attribution that arrives
  // after the object is gone is ignored.
  AdjustSdk::Adjust::SetAttributionChangedDelegate([self](const AdjustSdk::AdjustAttribution& a) {
    if (self) self->OnAttributionChanged(a);
  });
}

void AnalyticsManager::ShowLogs(const std::string& text) {
  if (s_logsEnabled) engine::Log::Info(text);
}
bool AnalyticsManager::AreLogsEnabled() { return s_logsEnabled; }

// ------------------------------------------------------------------ progression

void AnalyticsManager::ProgressionEventSingleMode(GAProgressionStatus status, int level) {
  // Level 7 gives "Level_7". GameAnalytics takes the status as a separate argument, Firebase has
  // it joined in front of the name, and AppMetrica has it nested under the level.
  std::string p = std::string(Level_) + N(level);
  ShowLogs("Sending Progression Event: " + p);
  GameAnalytics::NewProgressionEvent(status, p);
  if (FirebaseReady()) FirebaseAnalytics::LogEvent(GameAnalyticsSDK::StatusName(status) + p);
  AM(AnalyticsType::GameData, {std::string(Level_) + N(level), GameAnalyticsSDK::StatusName(status)});
}

// Same fan-out as ProgressionEventSingleMode, with msg in place of the "Level_7" text. The level
// is ignored, so a caller that wants it reported has to put it into msg.
void AnalyticsManager::CustomProgressionEventSingleMode(GAProgressionStatus status, int level, const std::string& msg) {
  (void)level;
  ShowLogs("Sending Progression Event: " + msg);
  GameAnalytics::NewProgressionEvent(status, msg);
  if (FirebaseReady()) FirebaseAnalytics::LogEvent(GameAnalyticsSDK::StatusName(status) + msg);
  AM(AnalyticsType::GameData, {msg, GameAnalyticsSDK::StatusName(status)});
}

// Builds two spellings of the same pair. Mode 2, level 7 goes to GameAnalytics and Firebase as the
// flat "Mode2Level7", while AppMetrica gets "Mode_2" and "Level_7" as two nesting steps with the
// status innermost.
void AnalyticsManager::ProgressionEventMultipleModes(GAProgressionStatus status, int mode, int level) {
  std::string p = std::string(Mode) + N(mode) + Level + N(level);
  ShowLogs("Sending Progression Event: " + p);
  GameAnalytics::NewProgressionEvent(status, p);
  if (FirebaseReady()) FirebaseAnalytics::LogEvent(GameAnalyticsSDK::StatusName(status) + p);
  AM(AnalyticsType::GameData, {std::string(Mode_) + N(mode), std::string(Level_) + N(level), GameAnalyticsSDK::StatusName(status)});
}

// ------------------------------------------------------------------ ads

void AnalyticsManager::SendAdEvent(const char* logName, const std::string& e, GAAdAction action, GAAdType type,
                                   const std::string& sdk, const std::string& placement, bool inter) {
  // The log name is just for the log. Firebase and AppMetrica get e, whereas GameAnalytics gets
  // the action, type, SDK and placement as separate arguments and not e.
  ShowLogs(std::string(logName) + ": " + e);
  GameAnalytics::NewAdEvent(action, type, sdk, placement);
  FirebaseAnalytics::LogEvent(e);
  // A second event without network or placement, so shown interstitials can be counted under one
  // name. Callers pass true for a shown interstitial and false for failures, rewarded videos and
  // rewards.
  if (inter) FirebaseAnalytics::LogEvent(ad_inter);
  AM(AnalyticsType::AdsData, {e});
}

void AnalyticsManager::SendShowingInterAdmobEvent() {
  SendAdEvent("SendShowingInterAdmobEvent", "Show_AdmobInterstitial", GAAdAction::Show, GAAdType::Interstitial, AdmobSdk,
              "AdmobInterstitial", true);
}
void AnalyticsManager::SendFailedInterEvent() {
  SendAdEvent("SendFailedInterEvent", "FailedShow_Interstitial", GAAdAction::FailedShow, GAAdType::Interstitial, Failed,
              "Interstitial", false);
}
void AnalyticsManager::SendShowingRewardedAdmobEvent() {
  SendAdEvent("SendShowingRewardedAdmobEvent", "Show_AdmobRewardedVideo", GAAdAction::Show, GAAdType::RewardedVideo,
              AdmobSdk, "AdmobRewardedVideo", false);
}
void AnalyticsManager::SendFailedRewardedEvent() {
  SendAdEvent("SendFailedRewardedEvent", "FailedShow_RewardedVideo", GAAdAction::FailedShow, GAAdType::RewardedVideo,
              "AppLovinAdmob", "RewardedVideo", false);
}
void AnalyticsManager::SendShowingInterApplovinEvent() {
  SendAdEvent("SendShowingInterApplovinEvent", "Show_AppLovinInterstitial", GAAdAction::Show, GAAdType::Interstitial,
              AppLovinPlatform, "AppLovinInterstitial", true);
}
void AnalyticsManager::SendShowingRewardedApplovinEvent() {
  SendAdEvent("SendShowingRewardedApplovinEvent", "Show_AppLovinRewardedVideo", GAAdAction::Show,
              GAAdType::RewardedVideo, AppLovinPlatform, "AppLovinRewardedVideo", false);
}
void AnalyticsManager::SendShowingInterAdmobEvent(AdPlacements p) {
  SendAdEvent("SendShowingInterAdmobEvent", std::string("Show_AdmobInterstitial_") + PlacementName(p), GAAdAction::Show,
              GAAdType::Interstitial, AdmobSdk, PlacementName(p), true);
}
void AnalyticsManager::SendFailedInterEvent(AdPlacements p) {
  SendAdEvent("SendFailedInterEvent", std::string("FailedShow_Interstitial_") + PlacementName(p), GAAdAction::FailedShow,
              GAAdType::Interstitial, Failed, PlacementName(p), false);
}
void AnalyticsManager::SendShowingRewardedAdmobEvent(AdPlacements p) {
  SendAdEvent("SendShowingRewardedAdmobEvent", std::string("Show_AdmobRewardedVideo_") + PlacementName(p),
              GAAdAction::Show, GAAdType::RewardedVideo, AdmobSdk, PlacementName(p), false);
}
void AnalyticsManager::SendFailedRewardedEvent(AdPlacements p) {
  SendAdEvent("SendFailedRewardedEvent", std::string("FailedShow_RewardedVideo_") + PlacementName(p),
              GAAdAction::FailedShow, GAAdType::RewardedVideo, "AppLovinAdmob", PlacementName(p), false);
}

void AnalyticsManager::SendRewardReceivedEvent(const std::string& reward) {
  SendAdEvent("SendRewardReceivedEvent", "RewardReceived_" + reward, GAAdAction::RewardReceived, GAAdType::RewardedVideo,
              "AppLovinAdmob", reward, false);
}

// ------------------------------------------------------------------ design events

void AnalyticsManager::SelectingPunchEvent(const std::string& punch) {
  ShowLogs("Selected Punch Is :" + punch);
  if (FirebaseReady()) FirebaseAnalytics::LogEvent(punch);
  GameAnalytics::NewDesignEvent(punch);
  AM(AnalyticsType::Extras, {punch});
}

void AnalyticsManager::SelectingSkinEvent(const std::string& skin) {
  ShowLogs("Selected Skin Is :" + skin);
  if (FirebaseReady()) FirebaseAnalytics::LogEvent(skin);
  GameAnalytics::NewDesignEvent(skin);
  AM(AnalyticsType::Extras, {skin});
}

namespace {
// Shared by the four connection events below. The name is the event itself, and the second
// argument goes just to AppMetrica as the nested value, for example
// {"Internet_Connected_Retry":"InGame"}.
void InternetEvent(const char* name, const char* when) {
  AnalyticsManager::ShowLogs("Sending Progression Event: Internet");
  GameAnalytics::NewDesignEvent(name);
  FirebaseAnalytics::LogEvent(name);
  AM(AnalyticsType::Extras, {name, when});
}
}  // namespace

void AnalyticsManager::InternetInStartEvent() { InternetEvent(Internet_Connected_at_Start, "Start"); }
void AnalyticsManager::NoInternetInStartEvent() { InternetEvent(Internet_NotConnected_at_Start, "Start"); }
void AnalyticsManager::NoInternetInGameEvent() { InternetEvent(Internet_Not_Connected_InGame, "InGame"); }
void AnalyticsManager::RetryInternetEvent() { InternetEvent(Internet_Connected_Retry, "InGame"); }

// Firebase gets msg behind a prefix, while GameAnalytics and AppMetrica get it bare: "Timeout" is
// "RateUs_Error_Timeout" in the first and "Timeout" in the others.
void AnalyticsManager::ReviewsErrorEvent(const std::string& msg) {
  ShowLogs("Sending Progression Event:" + msg);
  GameAnalytics::NewDesignEvent(msg);
  FirebaseAnalytics::LogEvent(RateUs_Error_ + msg);
  AM(AnalyticsType::Extras, {msg});
}
void AnalyticsManager::SendExtraEvent(const std::string& msg) { ReviewsErrorEvent(msg); }

void AnalyticsManager::RateUsEvent(const std::string& msg) {
  ShowLogs("Sending Rate Us Event:" + msg);
  FirebaseAnalytics::LogEvent(msg);
  GameAnalytics::NewDesignEvent(msg);
  AM(AnalyticsType::Extras, {msg});
}

void AnalyticsManager::RateUsStarsEvent(const std::string& msg) {
  ShowLogs("Sending Rate Us Event:" + msg);
  FirebaseAnalytics::LogEvent(msg);
  AM(AnalyticsType::Extras, {msg});
}

void AnalyticsManager::SendRatingEvent(float stars) {
  std::string s = InvariantNumber::ToText(stars);
  AM(AnalyticsType::Extras, {"game_rating", s});
  engine::Log::Info("game_rating is:" + s);
  GameAnalytics::NewDesignEvent("game_rating_" + s);
  FirebaseAnalytics::LogEvent("game_rating_" + s);
}

// Opens the "Privacy" progression that LogAfterPrivacyEvent completes. Both methods have to keep
// the same text for the two halves to match; a player who leaves in between shows up as a Start
// without a Complete.
void AnalyticsManager::LogBeforePrivacyEvent() {
  GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, "Privacy");
  FirebaseAnalytics::LogEvent("Before_Privacy");
}

void AnalyticsManager::LogAfterPrivacyEvent() {
  GameAnalytics::NewProgressionEvent(GAProgressionStatus::Complete, "Privacy");
  FirebaseAnalytics::LogEvent("After_Privacy");
}

void AnalyticsManager::LogSettingButtonClickedEvent() {
  // The level count becomes a nested value in AppMetrica but part of the event name in Firebase,
  // which therefore gets a separate name for each count. GameAnalytics gets the click without the
  // count.
  std::string count = N(PrefsData::GetLevelCount);
  AM(AnalyticsType::Extras, {"SettingButtonClicked", count});
  GameAnalytics::NewDesignEvent("settingButtonClicked");
  if (FirebaseReady()) FirebaseAnalytics::LogEvent("settingButtonClicked_" + count);
}

void AnalyticsManager::ReportMeticaUserGroup(const std::string& group) {
  ShowLogs(std::string("Metica_UserGroup: ") + group);
  AM(AnalyticsType::Extras, {Metica_UserGroup, group});
  // Stored as a user property and not logged as an event, so it describes the user on later
  // events. If Firebase isn't ready, it stays unset there until this method is called again.
  if (FirebaseReady()) FirebaseAnalytics::SetUserProperty(Metica_UserGroup, group);
}

void AnalyticsManager::Report_Consent(const std::string& msg) { FirebaseAnalytics::LogEvent(msg); }

// ------------------------------------------------------------------ revenue

void AnalyticsManager::RevReport_Max(const std::string& adUnitId, const MaxSdkBase::AdInfo& info) {
  (void)adUnitId;
  // The store-backed totals are updated directly here, so this has to run on the main thread. The
  // unit id argument is ignored because info carries its own.
  ShowLogs("Rev reporting for max");
  double r = info.Revenue;
  FirebaseCustomEvent::CheckTheRevenue(r);
  FirebaseCustomEvent::CheckAllImpressionForRevenue(r);
  LevelRevenueEvent::AddRevenue(r);
  ReportMaxMediatedRevenue(info, AppLovinPlatform);
}

void AnalyticsManager::RevReport_Metica(const MeticaIntegration::AdRevenueInfo& info) {
  ShowLogs("Rev reporting for metica");
  // Runs at once on the calling thread, which may be a native one; the store updates below are
  // what has to wait for the main thread.
  ReportMaxMediatedRevenue(ToMaxAdInfo(info), MeticaPlatform);
  double r = info.Revenue;
  bool inter = info.Format == MeticaIntegration::AdFormat::Interstitial;
  // Captures the revenue and the format test by value, because info is a reference that need not
  // live until the queue runs.
  std::function<void()> checks = [r, inter] {
    FirebaseCustomEvent::CheckTheRevenue(r);
    FirebaseCustomEvent::CheckAllImpressionForRevenue(r);
    if (inter) FirebaseCustomEvent::CheckInterRewardedImpressionForRevenue(r);
    LevelRevenueEvent::AddRevenue(r);
  };
  // Once moved from, checks must not be called, hence the either-or. With no queue set, the
  // updates run right here, so the caller then has to be on the main thread.
  if (PostToMainThread) PostToMainThread(std::move(checks));
  else checks();
}

void AnalyticsManager::RevReport_Admob(const GoogleMobileAds::Api::AdValue& adValue, AppmetricaAnalytics::AdFormat format,
                                       const std::string& adUnitId, const std::string& placement,
                                       const std::string& scene) {
  (void)scene;
  ShowLogs("Rev reporting for admob");
  // AdMob gives the value in millionths of the currency unit: 2500 becomes 0.0025. The division is
  // done in float, so the result has about seven significant digits even though it is widened to
  // double for the totals.
  double r = static_cast<double>(static_cast<float>(adValue.Value) / 1000000.0f);
  FirebaseCustomEvent::CheckTheRevenue(r);
  FirebaseCustomEvent::CheckAllImpressionForRevenue(r);
  if (format == F::Interstitial) FirebaseCustomEvent::CheckInterRewardedImpressionForRevenue(r);
  LevelRevenueEvent::AddRevenue(r);
  AdjustSdk::AdjustAdRevenue adjust(admob_sdk);
  adjust.SetRevenue(r, USD);
  AdjustSdk::Adjust::TrackAdRevenue(adjust);
  AppmetricaAnalytics::ReportRevenue_Admob(adValue, format, adUnitId, placement);
  // By this point the stored totals, Adjust and AppMetrica have the revenue; a Firebase that isn't
  // ready misses just the impression events below.
  if (!FirebaseReady()) return;
  FirebaseAnalytics::LogEvent(paid_ad_impression);
  if (format == F::Banner) FirebaseAnalytics::LogEvent(ad_banner);
}

MaxSdkBase::AdInfo AnalyticsManager::ToMaxAdInfo(const MeticaIntegration::AdRevenueInfo& info) {
  using MeticaIntegration::AdFormat;
  // Uses the same format constants that ReportMaxMediatedRevenue compares against. A format other
  // than the three tested here becomes MREC.
  const char* format = info.Format == AdFormat::Interstitial ? INTER
                       : info.Format == AdFormat::Rewarded   ? REWARDED
                       : info.Format == AdFormat::Banner     ? BANNER
                                                             : MREC;
  nlohmann::json dictionary = {{"adUnitId", info.AdUnitId},
                               {"adFormat", format},
                               {"networkName", info.NetworkName},
                               {"placement", info.Placement},
                               {"revenue", info.Revenue}};
  return MaxSdkBase::AdInfo(dictionary);
}

void AnalyticsManager::ReportMaxMediatedRevenue(const MaxSdkBase::AdInfo& info, const std::string& platform) {
  AdjustSdk::AdjustAdRevenue adjust(applovin_max_sdk);
  adjust.SetRevenue(info.Revenue, USD);
  adjust.AdRevenueNetwork = info.NetworkName;
  adjust.AdRevenueUnit = info.AdFormat + "_" + info.AdUnitIdentifier;
  AdjustSdk::Adjust::TrackAdRevenue(adjust);

  F format = info.AdFormat == BANNER     ? F::Banner
             : info.AdFormat == INTER    ? F::Interstitial
             : info.AdFormat == REWARDED ? F::Rewarded
             : info.AdFormat == APPOPEN  ? F::AppOpen
                                         : F::Interstitial;  // MREC and anything else
  AppmetricaAnalytics::ReportRevenue_Applovin(info, format, "");

  if (!FirebaseReady()) return;
  if (info.AdFormat == BANNER) FirebaseAnalytics::LogEvent(ad_banner);
  // One parameter list serves the events below, so they agree on source, unit, format and revenue.
  // The platform comes from the caller: "AppLovin" for MAX and "Metica" for Metica.
  std::vector<Parameter> parameters{Parameter(ad_platform, platform), Parameter(ad_source, info.NetworkName),
                                    Parameter(ad_unit_name, info.AdUnitIdentifier), Parameter(ad_format, info.AdFormat),
                                    Parameter(value, info.Revenue), Parameter(currency, USD)};
  FirebaseAnalytics::LogEvent(paid_ad_impression, parameters);
  // Revenue from these three networks stops after paid_ad_impression; the ad_impression family
  // below goes out for the others. The match is on the whole name, including case.
  if (info.NetworkName == AdMobNetwork || info.NetworkName == GoogleAdManagerNative || info.NetworkName == GoogleAdMob)
    return;
  for (const char* name : {ad_impression, ad_impression_D1, ad_impression_D3, ad_impression_D14, ad_impression_D28})
    FirebaseAnalytics::LogEvent(name, parameters);
}

// ------------------------------------------------------------------ attribution and consent

void AnalyticsManager::OnAttributionChanged(const AdjustSdk::AdjustAttribution& attribution) {
  // Tested first, so a network name with both words counts as Applovin and not as organic. The
  // word may stand anywhere in the name, but its case has to match.
  if (attribution.Network.find(Applovin) != std::string::npos) {
    engine::Log::Info("Setting Player Applovin");
    return;
  }
  if (attribution.Network.find(Organic) != std::string::npos) {
    // Set before the signal, so listeners that read PrefsData see the new value. A later
    // attribution from another network doesn't clear it here.
    PrefsData::IsOrganicUser = 1;
    GameEvents::OrganicUserDetected.Send();
  }
}

void AnalyticsManager::AdjustUpdateOption(const std::string& isEurArea, int isAdsPersonalized) {
  // One consent answer drives both settings, so they can't differ after this call: 1 is sent as
  // "1" for both options.
  adsPersonalized = isAdsPersonalized;
  adUserData = isAdsPersonalized;
  // std::nullopt leaves sharing as a whole neither enabled nor disabled, so the call carries just
  // the granular options added below.
  AdjustSdk::AdjustThirdPartySharing sharing(std::nullopt);
  sharing.AddGranularOption("google_dma", "eea", isEurArea);
  sharing.AddGranularOption("google_dma", "ad_personalization", std::to_string(adsPersonalized));
  sharing.AddGranularOption("google_dma", "ad_user_data", std::to_string(adUserData));
  AdjustSdk::Adjust::TrackThirdPartySharing(sharing);
}

SMK_REGISTER(AnalyticsManager, "AnalyticsManager") {
  SMK_FIELD(showLogs);
  SMK_FIELD(firebaseManager);
  SMK_FIELD(adsPersonalized);
  SMK_FIELD(adUserData);
}
