#pragma once
// The secondary ad network (Google AdMob): the fallback banner, interstitial and rewarded ad,
// and an optional rectangle banner. Every request carries the game's keyword and the "npa"
// extra: "0" only when the user allowed personalised ads ("AdsPersonalized", answered this run),
// "1" otherwise.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "sdk/GoogleMobileAds.h"

class AppOpenAdCaller;

class AdmobManager : public engine::Behaviour {
  SMK_CLASS(AdmobManager, engine::Behaviour)
 public:
  std::string bannerID, rectBannerID, interstitialAdID, rewardedAdID;
  engine::Ref<AppOpenAdCaller> appOpenAdCaller;
  bool _isAdmobInitialized = false;
  bool _isBannerReady = false, _isRectBannerReady = false, _isBannerLoaded = false;

  static inline engine::Ref<AdmobManager> Instance;
  static inline bool IsAdmobInitialized = false;
  static constexpr const char* UserStr = "smackaroo";

  // The request every AdMob load uses (app-open ads included).
  static GoogleMobileAds::Api::AdRequest CreateAdRequest();

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;
  void LoadAds();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  bool IsBannerReady() const { return _isBannerLoaded; }
  bool IsInterstitialReady();
  // False when none is loaded (reported as a failed show).
  bool ShowInterstitial();
  void ShowRewardedAd(std::function<void(bool)> onSuccess);
  bool HasRewardedAd() const { return static_cast<bool>(_rewardedAd); }
  bool RewardedCanShowAd() const { return _rewardedAd && _rewardedAd->CanShowAd(); }
  bool IsRewardedAdReady() const { return RewardedCanShowAd(); }

 private:
  void RequestBanner();
  void CreateInterstitial();
  void RequestRewarded();
  void RetryRewarded();
  int _rewardedRetryAttempt = 0;
  static void PrintStatus(const std::string& msg);
  void SendPaidEvent(const GoogleMobileAds::Api::AdValue& value, int format, const std::string& unit);
  std::shared_ptr<GoogleMobileAds::Api::RewardedAd> _rewardedAd;
  std::shared_ptr<GoogleMobileAds::Api::BannerView> _banner;
  std::shared_ptr<GoogleMobileAds::Api::InterstitialAd> _interstitialAd;
};
