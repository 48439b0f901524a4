#pragma once
// Stand-in for the Metica SDK (which mediates through AppLovin MAX): initialisation with the
// smart-floors answer, consent flags, interstitial and rewarded ads, banner and MREC views, and
// their callbacks, all delivered on the SDK's own thread (AdSandbox's service thread). The
// sandbox's "ads.metica" fills the loads and "ads.meticaGroup" gives the user's group. Journal
// service "Metica".
#include <optional>
#include <string>

#include "sdk/SdkEvent.h"

namespace MeticaSdk {

struct MeticaAd {
  std::string adUnitId;
  double revenue = 0;
  std::string networkName;
  std::string placementTag;
  std::string adFormat;
};
struct MeticaAdError {
  std::string message;
  std::string adUnitId;
};
enum class SmartFloorsGroup { Trial = 0, Holdout = 1 };
struct SmartFloors {
  SmartFloorsGroup userGroup = SmartFloorsGroup::Trial;
  bool isForcedHoldout = false;
};
struct InitResponse {
  std::optional<SmartFloors> smartFloors;
};
struct MeticaConfiguration {
  std::string apiKey, appId, userId;
};
struct MeticaMediationInfo {
  std::string type = "MAX";
  std::string key;
};

class Metica {
 public:
  static std::string Version();
  static void SetLogEnabled(bool on);
  static void DeliverRevenueCallbacksOnNativeThread(bool on);
  static void InitializeAds(const MeticaConfiguration& config, const MeticaMediationInfo& mediation);
  static inline SdkEvent<InitResponse> OnInitialized;
  static void SetDoNotSell(bool value);
  static void SetHasUserConsent(bool value);
  static bool HasUserConsent();

  static void LoadInterstitial(const std::string& id);
  static bool IsInterstitialReady(const std::string& id);
  static void ShowInterstitial(const std::string& id);
  static void LoadRewarded(const std::string& id);
  static bool IsRewardedReady(const std::string& id);
  static void ShowRewarded(const std::string& id, const std::string& placement);

  static void CreateBanner(const std::string& id, int positionCode);
  static void SetBannerWidth(const std::string& id, float width);
  static void LoadBanner(const std::string& id);
  static void ShowBanner(const std::string& id);
  static void HideBanner(const std::string& id);
  static void StartBannerAutoRefresh(const std::string& id);
  static void StopBannerAutoRefresh(const std::string& id);
  static void CreateMRec(const std::string& id, int positionCode);
  static void CreateMRec(const std::string& id, float x, float y);
  static void LoadMRec(const std::string& id);
  static void ShowMRec(const std::string& id);
  static void HideMRec(const std::string& id);
  static void StartMRecAutoRefresh(const std::string& id);
  static void StopMRecAutoRefresh(const std::string& id);

  static bool IsViewVisible(const std::string& id);
};

struct FormatCallbacks {
  SdkEvent<MeticaAd> OnAdLoadSuccess, OnAdHidden, OnAdRevenuePaid, OnAdClicked, OnAdRewarded;
  SdkEvent<MeticaAdError> OnAdLoadFailed;
  SdkEvent<MeticaAd, MeticaAdError> OnAdShowFailed;
  void Clear();
};
struct MeticaAdsCallbacks {
  static inline FormatCallbacks Interstitial, Rewarded, Banner, MRec;
};

}  // namespace MeticaSdk
