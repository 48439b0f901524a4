#pragma once
// The ad facade that gameplay calls. Every call respects the remove-ads state
// (PrefsData::AreAdsRemoved) except rewarded ads.
//
// First cut: the operations the level flow uses, forwarding to AdsCaller. The facade keeps
// itself in `Instance` and survives scene changes; a later duplicate destroys itself.
#include <functional>

#include "ads/AdsCaller.h"

class Ads : public engine::Behaviour {
  SMK_CLASS(Ads, engine::Behaviour)
 public:
  static inline engine::Ref<Ads> Instance;

  engine::Ref<AdsCaller> adsCaller;

  void OnCreated() override;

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
  // True: an interstitial or the store's review dialog is over the game, so coming back to it
  // must not show an app-open ad.
  void SetAppOpenInterBool(bool value);
  bool appOpenInterBool = false;
};
