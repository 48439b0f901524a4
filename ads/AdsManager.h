#pragma once
// The mediation layer: starts the launch's primary network once consent is known, loads and
// retries the ad formats (a failed load is retried after 2^min(n, 6) s), routes every show and
// query, falls back to the AdMob banner when the primary banner fails, and forwards ad revenue
// to analytics. MAX callbacks arrive on MAX's own thread: every reaction is handed to the main
// thread (ThreadDispatcher) before it touches the game.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "sdk/SdkEvent.h"

class AdsManager : public engine::Behaviour {
  SMK_CLASS(AdsManager, engine::Behaviour)
 public:
  std::string maxSdkKey;
  std::string interstitialAdUnitId, rewardedAdUnitId;
  std::string bannerAdUnitId = "YOUR_BANNER_AD_UNIT_ID";
  std::string mRecAdUnitId = "ENTER_MREC_AD_UNIT_ID_HERE";
  bool _isMRecShowing = false;
  bool _isRectBannerReady = false;
  bool _isRectBannerInitialized = false;
  int _interstitialRetryAttempt = 0, _rewardedRetryAttempt = 0;
  std::function<void(bool)> _onSuccess;
  bool isMaxBannerReady = false;

  static inline engine::Ref<AdsManager> Instance;
  static inline bool IsMaxInitialized = false;
  static inline SdkEvent<> OnInterstitialHidden;
  static constexpr const char* InterstitialPlacement = "Interstitial";
  static constexpr const char* RewardedPlacement = "Rewarded";
  // True once the launch's network is Metica and the Metica layer runs it.
  static bool MeticaActive();

  void OnCreated() override;
  void OnDestroyed() override;

  // consent: the user allowed personalised ads. Only the first call counts.
  void InitializeMax(bool consent);
  void LoadInterstitial();
  // False when it cannot show now (reported as a failed show); a MAX display failure that
  // comes later is reported then.
  bool ShowInterstitial();
  bool IsInterstitialReady();
  void LoadRewardedAd();
  void ShowRewardedAd(std::function<void(bool)> onSuccess);
  bool IsRewardedAdAvailable();
  void ShowBanner();
  void HideBanner();
  void ShowMREC();
  void HideMREC();
  bool IsRectBannerAdAvailable() const { return _isRectBannerReady; }
  // The consent the network was started with (none before the start).
  static inline int StartedWithConsent = -1;

 private:
  void StartWhenResolved(bool consent);
  void StartPrimaryNetwork(bool consent);
  void StartMax(bool consent);
  // False when the Metica layer does not start this session.
  bool StartMetica(bool consent);
  void OnMeticaReady();
  void OnMaxReady();
  void SetupInterstitial();
  void SetupRewarded();
  void SetupBanner();
  void SetupMRec();
  void RegisterRevenue();
  void OnPrimaryBannerLoaded(const char* log);
  void OnMaxBannerFailed(const std::string& codeName);
  int resolvedId_ = -1;
  int meticaReadyId_ = -1;
  bool started_ = false;
};

// An empty component whose object survives scene loads (the ad callbacks' host).
class Callbacks : public engine::Behaviour {
  SMK_CLASS(Callbacks, engine::Behaviour)
 public:
  void OnCreated() override;
};
