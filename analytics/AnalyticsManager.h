#pragma once
// Every analytics report of the game goes through here and fans out to GameAnalytics, Firebase
// Analytics, AppMetrica (through AppmetricaAnalytics) and Adjust. Gameplay calls it through
// ProgressionHandler; the ad code calls it directly for ad events and revenue.
//
// Firebase calls marked "if ready" in the event list are made only once FirebaseManager has
// initialised Firebase (skipped before, not queued); the others go to Firebase at once.
//
// Threads: the revenue reports of MAX-mediated ads (ReportMaxMediatedRevenue) may run on a
// native thread; RevReport_Metica queues its store updates to the main thread. Everything else
// runs on the main thread.
#include <atomic>
#include <functional>
#include <string>

#include "analytics/AdRevenueInfo.h"
#include "analytics/AppmetricaAnalytics.h"
#include "engine/core/Component.h"
#include "sdk/Adjust.h"
#include "sdk/GameAnalytics.h"
#include "sdk/GoogleMobileAdsAdValue.h"
#include "sdk/MaxSdkAdInfo.h"

// Declared only, because the header just holds a Ref to it; the .cpp includes the full type.
class FirebaseManager;

class AnalyticsManager : public engine::Behaviour {
  SMK_CLASS(AnalyticsManager, engine::Behaviour)
 public:
  // The numbers are indexes into the name table in the .cpp, so order and values must change
  // together with it.
  enum class AdPlacements { LevelComplete = 1, LevelFail = 2, NextLevel = 3, LevelRestart = 4, PauseGame = 5, LevelSelection = 6 };

  // Read once, in OnCreated.
  bool showLogs = false;
  engine::Ref<FirebaseManager> firebaseManager;
  // Consent answer as last given to AdjustUpdateOption, which sends it to Adjust as text, for
  // example 1 as "1".
  int adsPersonalized = 0;
  int adUserData = 0;
  // Empty until OnCreated has run, so callers that may come earlier have to test it.
  static inline engine::Ref<AnalyticsManager> Instance;

  // Format texts. ToMaxAdInfo writes some of them and ReportMaxMediatedRevenue compares AdFormat
  // with them; if one no longer matched, that format would be counted as an interstitial in
  // AppMetrica.
  static constexpr const char* BANNER = "BANNER";
  static constexpr const char* INTER = "INTER";
  static constexpr const char* REWARDED = "REWARDED";
  static constexpr const char* APPOPEN = "APPOPEN";
  static constexpr const char* MREC = "MREC";
  static constexpr const char* USD = "USD";
  // Used twice: as the sdk name in GameAnalytics ad events and as ad_platform in Firebase.
  static constexpr const char* AppLovinPlatform = "AppLovin";
  static constexpr const char* MeticaPlatform = "Metica";
  // The label for GameAnalytics. It differs from AdMobNetwork in one capital letter, and that one
  // is compared with incoming network names, so the two cannot be swapped.
  static constexpr const char* AdmobSdk = "Admob";
  static constexpr const char* AdMobNetwork = "AdMob";
  static constexpr const char* GoogleAdManagerNative = "Google Ad Manager Native";
  static constexpr const char* GoogleAdMob = "Google AdMob";
  static constexpr const char* Failed = "Failed";
  static constexpr const char* ad_platform = "ad_platform";
  static constexpr const char* ad_source = "ad_source";
  static constexpr const char* ad_unit_name = "ad_unit_name";
  static constexpr const char* ad_format = "ad_format";
  // Firebase takes an event's revenue from value together with currency, so they are sent as a
  // pair.
  static constexpr const char* value = "value";
  static constexpr const char* currency = "currency";
  static constexpr const char* paid_ad_impression = "paid_ad_impression";
  static constexpr const char* ad_impression = "ad_impression";
  static constexpr const char* ad_impression_D1 = "ad_impression_D1";
  static constexpr const char* ad_impression_D3 = "ad_impression_D3";
  static constexpr const char* ad_impression_D14 = "ad_impression_D14";
  static constexpr const char* ad_impression_D28 = "ad_impression_D28";
  // Without the underscore for the joined form "Mode2Level7", with it for the separate values
  // "Mode_2" and "Level_7".
  static constexpr const char* Level = "Level";
  static constexpr const char* Level_ = "Level_";
  static constexpr const char* Mode = "Mode";
  static constexpr const char* Mode_ = "Mode_";
  static constexpr const char* Underscore = "_";
  static constexpr const char* ad_inter = "ad_inter";
  static constexpr const char* ad_banner = "ad_banner";
  static constexpr const char* Internet_NotConnected_at_Start = "Internet_NotConnected_at_Start";
  static constexpr const char* Internet_Not_Connected_InGame = "Internet_Not_Connected_InGame";
  static constexpr const char* Internet_Connected_at_Start = "Internet_Connected_at_Start";
  static constexpr const char* Internet_Connected_Retry = "Internet_Connected_Retry";
  static constexpr const char* RateUs_Error_ = "RateUs_Error_";
  static constexpr const char* applovin_max_sdk = "applovin_max_sdk";
  static constexpr const char* admob_sdk = "admob_sdk";
  static constexpr const char* Metica_UserGroup = "Metica_UserGroup";
  // Searched for in Adjust's network name. Its lower-case l sets it apart from AppLovinPlatform,
  // and the search is case-sensitive.
  static constexpr const char* Applovin = "Applovin";
  static constexpr const char* Organic = "Organic";

  void OnCreated() override;

  // Progression
  void ProgressionEventSingleMode(GameAnalyticsSDK::GAProgressionStatus status, int level);
  void CustomProgressionEventSingleMode(GameAnalyticsSDK::GAProgressionStatus status, int level, const std::string& msg);
  void ProgressionEventMultipleModes(GameAnalyticsSDK::GAProgressionStatus status, int mode, int level);

  // Ads
  void SendShowingInterAdmobEvent();
  void SendFailedInterEvent();
  void SendShowingRewardedAdmobEvent();
  void SendFailedRewardedEvent();
  void SendShowingInterApplovinEvent();
  void SendShowingRewardedApplovinEvent();
  // These overloads add the placement's name to the event text, which makes a separate Firebase
  // event for each placement.
  void SendShowingInterAdmobEvent(AdPlacements placement);
  void SendFailedInterEvent(AdPlacements placement);
  void SendShowingRewardedAdmobEvent(AdPlacements placement);
  void SendFailedRewardedEvent(AdPlacements placement);
  void SendRewardReceivedEvent(const std::string& reward);

  // Design events
  void SelectingPunchEvent(const std::string& punch);
  void SelectingSkinEvent(const std::string& skin);
  void InternetInStartEvent();
  void NoInternetInStartEvent();
  void NoInternetInGameEvent();
  void RetryInternetEvent();
  void ReviewsErrorEvent(const std::string& msg);
  void SendExtraEvent(const std::string& msg);
  void RateUsEvent(const std::string& msg);
  void RateUsStarsEvent(const std::string& msg);
  void SendRatingEvent(float stars);
  void LogBeforePrivacyEvent();
  void LogAfterPrivacyEvent();
  void LogSettingButtonClickedEvent();
  void ReportMeticaUserGroup(const std::string& group);
  void Report_Consent(const std::string& msg);

  // Revenue
  void RevReport_Max(const std::string& adUnitId, const MaxSdkBase::AdInfo& info);
  void RevReport_Metica(const MeticaIntegration::AdRevenueInfo& info);
  // Runs the Metica revenue checks on the main thread at its next turn (the ads folder's
  // register function sets it to the Metica layer's queue; unset, they run at once).
  static inline void (*PostToMainThread)(std::function<void()>) = nullptr;
  void RevReport_Admob(const GoogleMobileAds::Api::AdValue& adValue, AppmetricaAnalytics::AdFormat format,
                       const std::string& adUnitId, const std::string& placement = {}, const std::string& scene = {});
  static void ReportMaxMediatedRevenue(const MaxSdkBase::AdInfo& info, const std::string& platform);
  static MaxSdkBase::AdInfo ToMaxAdInfo(const MeticaIntegration::AdRevenueInfo& info);

  // Attribution and consent
  void OnAttributionChanged(const AdjustSdk::AdjustAttribution& attribution);
  // isEurArea is passed on to Adjust as it is, so the caller must supply the text that the "eea"
  // option expects.
  void AdjustUpdateOption(const std::string& isEurArea, int isAdsPersonalized);

  // Logs the text when the scene's analytics logging is on (any thread).
  static void ShowLogs(const std::string& text);
  static bool AreLogsEnabled();

 private:
  // inter adds the extra ad_inter event; pass true only when an interstitial was really shown.
  void SendAdEvent(const char* logName, const std::string& event, GameAnalyticsSDK::GAAdAction action,
                   GameAnalyticsSDK::GAAdType type, const std::string& sdk, const std::string& placement, bool inter);
  // Atomic because OnCreated writes it on the main thread while ad callbacks may read it on
  // another. It starts as false, so texts logged before OnCreated are dropped.
  static inline std::atomic<bool> s_logsEnabled{false};
};
