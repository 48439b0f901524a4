/*
 * Declares a static facade for ad calls and a matching set of static events for the answers. A
 * game subscribes to the events, calls InitializeSdk, waits for OnSdkInitializedEvent and only
 * then loads ads or creates views. Ads are addressed by unit id throughout, and that id is the
 * first argument of the per-format events, so one handler can serve several units.
 */
#pragma once
// Stand-in for AppLovin MAX: the SDK calls the game makes and the callbacks it gets back, on the
// SDK's own thread (AdSandbox's service thread), driven by the sandbox file. Every call and
// answer is a journal row of the service "MAX".
#include <string>

#include "sdk/MaxSdkAdInfo.h"
#include "sdk/SdkEvent.h"

namespace MaxSdkBase {
// Goes with failed loads and failed displays. Code holds the number and CodeName() derives a name
// from it.
struct ErrorInfo {
  int Code = 0;
  std::string Message;
  std::string CodeName() const;  // "NoFill", "NetworkError", ...
};
// The defaults matter: a completed rewarded ad hands out a default-built Reward, so the game sees
// 1 "coins".
struct Reward {
  std::string Label = "coins";
  int Amount = 1;
};
// Field order matters, because GetSdkConfiguration fills this by position. CountryCode stays empty
// until initialisation has finished.
struct SdkConfiguration {
  bool IsSuccessfullyInitialized = false;
  std::string CountryCode;
};
enum class AdViewPosition { TopCenter, Centered, BottomCenter };
// A default colour has every component at 0, alpha included.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;
};
}  // namespace MaxSdkBase

class MaxSdk {
 public:
  static void SetSdkKey(const std::string& key);
  static void SetVerboseLogging(bool on);
  static void SetHasUserConsent(bool consent);
  static bool HasUserConsent();
  // Returns at once; the outcome arrives later through OnSdkInitializedEvent. Further calls are
  // only journaled until the world is reset.
  static void InitializeSdk();
  static bool IsInitialized();
  static MaxSdkBase::SdkConfiguration GetSdkConfiguration();

  static void LoadInterstitial(const std::string& adUnitId);
  static bool IsInterstitialReady(const std::string& adUnitId);
  // The placement is optional and empty by default.
  static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {});
  static void LoadRewardedAd(const std::string& adUnitId);
  static bool IsRewardedAdReady(const std::string& adUnitId);
  static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {});

  // Also loads the view, so no separate load call is needed.
  static void CreateBanner(const std::string& adUnitId, MaxSdkBase::AdViewPosition position);
  static void SetBannerBackgroundColor(const std::string& adUnitId, MaxSdkBase::Color color);
  static void ShowBanner(const std::string& adUnitId);
  static void HideBanner(const std::string& adUnitId);
  static bool IsBannerShowing(const std::string& adUnitId);
  static void CreateMRec(const std::string& adUnitId, MaxSdkBase::AdViewPosition position);
  static void ShowMRec(const std::string& adUnitId);
  static void HideMRec(const std::string& adUnitId);
  static bool IsMRecShowing(const std::string& adUnitId);

  // Sandbox control (tests): a loaded interstitial or rewarded ad on the unit now.
  static void SandboxMarkLoaded(const std::string& adUnitId, bool rewarded);
};

// The events are static inline members, so the whole program shares one instance of each and no
// definition is needed in a .cpp file. Subscriptions therefore last until ClearAll.
struct MaxSdkCallbacks {
  using AdInfo = MaxSdkBase::AdInfo;
  using ErrorInfo = MaxSdkBase::ErrorInfo;
  static inline SdkEvent<MaxSdkBase::SdkConfiguration> OnSdkInitializedEvent;
  struct Interstitial {
    static inline SdkEvent<std::string, AdInfo> OnAdLoadedEvent, OnAdDisplayedEvent, OnAdHiddenEvent, OnAdRevenuePaidEvent;
    static inline SdkEvent<std::string, ErrorInfo> OnAdLoadFailedEvent;
    // Carries both the error and the ad's record, in that order after the unit id.
    static inline SdkEvent<std::string, ErrorInfo, AdInfo> OnAdDisplayFailedEvent;
  };
  struct Rewarded {
    static inline SdkEvent<std::string, AdInfo> OnAdLoadedEvent, OnAdDisplayedEvent, OnAdHiddenEvent, OnAdRevenuePaidEvent;
    static inline SdkEvent<std::string, ErrorInfo> OnAdLoadFailedEvent;
    static inline SdkEvent<std::string, ErrorInfo, AdInfo> OnAdDisplayFailedEvent;
    // Fires only when the ad was completed, and ahead of OnAdHiddenEvent for the same ad.
    static inline SdkEvent<std::string, MaxSdkBase::Reward, AdInfo> OnAdReceivedRewardEvent;
  };
  struct Banner {
    static inline SdkEvent<std::string, AdInfo> OnAdLoadedEvent, OnAdClickedEvent, OnAdRevenuePaidEvent;
    static inline SdkEvent<std::string, ErrorInfo> OnAdLoadFailedEvent;
  };
  struct MRec {
    static inline SdkEvent<std::string, AdInfo> OnAdLoadedEvent, OnAdClickedEvent, OnAdRevenuePaidEvent,
        OnAdCollapsedEvent, OnAdExpandedEvent;
    static inline SdkEvent<std::string, ErrorInfo> OnAdLoadFailedEvent;
  };
  // Removes every handler (World::Reset does it).
  static void ClearAll();
};
