#pragma once
// The ad facade that gameplay calls; it forwards to AdsCaller. Every call respects the
// remove-ads state (PrefsData::AreAdsRemoved) except rewarded ads. The facade keeps itself in
// `Instance` and survives scene changes; a later duplicate destroys itself. 2 s after its
// first frame it shows the banner (which starts the ad networks if consent has not yet).
#include <functional>

#include "ads/AdsCaller.h"

class Ads : public engine::Behaviour {
  SMK_CLASS(Ads, engine::Behaviour)
 public:
  static inline engine::Ref<Ads> Instance;

  engine::Ref<AdsCaller> adsCaller;

  void OnCreated() override;
  void OnFirstFrame() override;

  void ShowBanner();
  void HideBanner();
  void ShowRectBanner();
  void HideRectBanner();
  void ShowInterstitial();
  bool IsInterAdReady();
  void StartAdTimer(float seconds);
  // The callback is called with true when the reward was earned; it may never be called.
  void ShowRewarded(std::function<void(bool)> callback);
  bool IsRemoveAds() const;
  void InitializeAds();
  void Initialize();
  // True: an interstitial or the store's review dialog is over the game (sets
  // AppOpenAdCaller::IsInterstitialAdPresent).
  void SetAppOpenInterBool(bool value);
  bool appOpenInterBool = false;
};
