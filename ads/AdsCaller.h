#pragma once
// Interstitial pacing behind the ad facade.
//
// This is the first cut, holding what the level flow needs: the countdown, the due flag and
// the rectangle-banner calls. The mediation networks, banners, rewarded ads and the ad-break
// screen come with the advertising work; until then no interstitial is ever available unless
// `StandInInterstitialAvailable` says so (tests of the level flow use it).
#include <string>

#include "engine/core/Component.h"

class AdsCaller : public engine::Behaviour {
  SMK_CLASS(AdsCaller, engine::Behaviour)
 public:
  float time = 0;          // remaining seconds of the interstitial countdown
  bool startTimer = false;  // the countdown is running
  bool _adReady = false;    // an interstitial is due
  float adDelayNormal = 30;
  float adDelayFirst = 30;

  // Answer of IsInterstitialAvailable until a mediation network exists.
  static inline bool StandInInterstitialAvailable = false;

  void OnFrame() override;

  void StartAdTimer(float seconds);
  void EndAdTimer() { startTimer = false; }
  // True only when an interstitial is due and available; consumes the due interstitial.
  bool IsInterAdReady();
  bool IsInterstitialAvailable() const;
  void ShowInterstitialAd();
  void ShowBanner();
  void HideBanner();
  void ShowRectBanner();
  void HideRectBanner();
};
