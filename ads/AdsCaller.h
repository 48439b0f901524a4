#pragma once
// Interstitial pacing behind the ad facade: the countdown after which an interstitial is due,
// showing a due one only at LevelDone behind the 2 s ad break (AdsUI), the banner refresh every
// third level done, the rewarded request with its no-ad fallback, and the app-open ad when the
// app returns to the foreground. The mediation network (AdsManager) is always tried first,
// AdMob (AdmobManager) is the fallback. Every step checks the remove-ads state first.
//
// A due interstitial stays due until one really shows: it waits while a rewarded or app-open ad
// is on screen, while no network has one ready, and after a show that failed; only a show
// restarts the countdown. The launch's first countdown ends FirstInterTimer seconds after it was
// armed, also when the remote value arrives after the level flow armed it.
#include <functional>
#include <string>

#include "core/GameState.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "ads/NoAdPanel.h"

class AppOpenAdCaller;

class AdsCaller : public engine::Behaviour {
  SMK_CLASS(AdsCaller, engine::Behaviour)
 public:
  using GameState = Torvik::Smackaroo::Scripts::Enums::GameState;

  float time = 0;
  engine::Ref<AppOpenAdCaller> appOpen;
  bool startTimer = false;
  bool _adReady = false;
  engine::Ref<engine::SceneObject> adsUI;
  // Lives in the game scene while this caller is kept across loads: the panel hands itself
  // over when it is created (NoAdPanel::OnCreated).
  engine::Ref<Torvik::Smackaroo::Scripts::Ui::NoAdPanel> noAdPanel;
  float adDelayNormal = 30;
  float adDelayFirst = 30;
  bool _adsRemoved = false;
  int levelCounter = 0;
  bool _isRewardedAdCall = false;

  static inline bool IsInterstitialAdPresent = false;
  static inline bool IsCalledByIAP = false;
  static inline bool IsAdBreakActive = false;
  static inline bool IsAppOpenShowing = false;
  // A rewarded ad is on screen (set by the network managers from its show to its close).
  static inline bool IsRewardedAdShowing = false;
  // A screen of the game's own that covers the whole picture (the age screen) is up: no banner
  // is shown over it. A banner asked for meanwhile, or one that may have been on screen when the
  // hold began, is shown when the hold ends.
  static inline bool IsBannerHeldBack = false;
  static inline bool BannerAskedWhileHeld = false;
  static void HoldBackBanner(bool held);
  // A full-screen ad no interstitial may be shown over.
  static bool IsFullScreenAdUp() { return IsRewardedAdShowing || IsAppOpenShowing; }
  // A network reports that the interstitial it was asked to show did not show: it stays due.
  static void InterstitialShowFailed();

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

  void CheckForLevelCompletion(GameState state);
  void OnSimpleInterstitialDismissedEvent();
  // From the Google Mobile Ads app-state notifier, on its thread.
  void OnAppStateChanged(bool foreground);
  bool IsInterstitialAvailable();
  bool IsRewardedAvailable();
  bool SetAdShowing(bool hasRemovedAds);
  void AssignTimerValuesBasedOnCampaign();
  void SetRewardedBool();

  void StartAdTimer(float seconds);
  void EndAdTimer() { startTimer = false; }
  void ShowTimerAd();
  // True only when an interstitial is due and available; consumes the due interstitial.
  bool IsInterAdReady();
  void ShowInterstitialAd();
  void ShowRewardedAd(std::function<void(bool)> callback);
  void ShowBanner();
  void HideBanner();
  void ShowRectBanner();
  void HideRectBanner();

 private:
  void HandleForeground();
  // The due interstitial did not show: keep it due (no countdown runs meanwhile).
  void KeepDue(const char* why);
  bool firstCountdown_ = false;  // the running countdown is the launch's first
  bool armedOnce_ = false;
  float armedWith_ = 0;  // the seconds the running countdown started from
  int interstitialHiddenId_ = -1;
  int appStateId_ = -1;
  bool listening_ = false;
};
