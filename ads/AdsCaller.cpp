/*
 * Decides when an ad may appear and which network is asked for it. StartAdTimer arms the
 * countdown, OnFrame runs it down and marks an interstitial due, CheckForLevelCompletion opens the
 * ad break for it, and ShowInterstitialAd either hands it to a network and rearms the countdown or
 * marks it due again. The static flags are shared with the network managers, which set them around
 * their shows, and they decide whether an interstitial, a banner or an app-open ad has to stay
 * away.
 */
#include "ads/AdsCaller.h"

#include <memory>

#include "ads/Ads.h"
#include "ads/AdmobManager.h"
#include "ads/AdsManager.h"
#include "ads/AppOpenAdCaller.h"
#include "ads/UmpManager.h"
#include "core/GameEvents.h"
#include "core/PlayerPrefsHandler.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routines/Invoke.h"
#include "engine/routines/Timers.h"
#include "engine/store/Store.h"
#include "sdk/GoogleMobileAds.h"
#include "sdk/Journal.h"

using Torvik::Smackaroo::Scripts::Helpers::PlayerPrefsHandler;
using Torvik::Smackaroo::Scripts::Helpers::PrefsData;
using Torvik::Smackaroo::Scripts::Managers::GameEvents;

namespace {
// Handed to other threads: a guard that says whether the pacing component still exists.
struct Alive {
  engine::Ref<AdsCaller> caller;
};
}  // namespace

void AdsCaller::OnCreated() { PrefsData::LaunchCounter = PrefsData::LaunchCounter + 1; }

void AdsCaller::OnDestroyed() { PrefsData::LaunchCounter = 1; }

void AdsCaller::OnEnabled() {
  // Keeps registration and removal paired. A second registration would overwrite the stored ids,
  // and the first listeners could then no longer be removed.
  if (listening_) return;
  listening_ = true;
  engine::Ref<AdsCaller> self(this);
  interstitialHiddenId_ = AdsManager::OnInterstitialHidden.Add([self] {
    if (self) self->OnSimpleInterstitialDismissedEvent();
  });
  GameEvents::GameActionEvent.Listen(this, &AdsCaller::CheckForLevelCompletion);
  // The handler runs on the notifier's thread: it only captures a handle and hands over.
  appStateId_ = GoogleMobileAds::Api::AppStateEventNotifier::AppStateChanged.Add(
      [self](GoogleMobileAds::Api::AppState state) {
        bool foreground = state == GoogleMobileAds::Api::AppState::Foreground;
        GoogleMobileAds::Api::MobileAdsEventExecutor::ExecuteInUpdate([self, foreground] {
          // The component can be destroyed between the notification and this update, so the handle
          // is tested here, at the time of use.
          if (self) self->OnAppStateChanged(foreground);
        });
      });
}

void AdsCaller::OnDisabled() {
  if (!listening_) return;
  listening_ = false;
  AdsManager::OnInterstitialHidden.Remove(interstitialHiddenId_);
  GameEvents::GameActionEvent.Remove(this, &AdsCaller::CheckForLevelCompletion);
  GoogleMobileAds::Api::AppStateEventNotifier::AppStateChanged.Remove(appStateId_);
}

void AdsCaller::OnFirstFrame() {
  engine::Ref<AdsCaller> self(this);
  // A countdown armed during these two seconds runs on the default or earlier delays;
  // AssignTimerValuesBasedOnCampaign corrects it afterwards.
  engine::Timers::After(this, 2.0f, [self] {
    if (self) self->AssignTimerValuesBasedOnCampaign();
  }, false);
}

void AdsCaller::AssignTimerValuesBasedOnCampaign() {
  adDelayNormal = static_cast<float>(PlayerPrefsHandler::TimerAmount);
  adDelayFirst = static_cast<float>(PlayerPrefsHandler::FirstInterTimer);
  // Only a first countdown that is still running is shifted. Later countdowns keep the length they
  // were armed with, and an interstitial that is already due stays due.
  if (firstCountdown_ && startTimer && !_adReady) {
    // The level flow armed the launch's first countdown before the remote values were known:
    // it ends the (now known) first-interstitial delay after it was armed.
    bool normal = engine::Store::GetInt(PrefsData::ShownFirstKey, 0) == 1;
    // Keeps the time already waited. Armed with 30 and now at 28.5, 1.5 s have passed; if the
    // first delay turns out to be 45, the countdown goes on from 43.5.
    float elapsed = armedWith_ - time;
    time = (normal ? adDelayNormal : adDelayFirst) - elapsed;
  } else if (!startTimer && !_adReady) {
    // Nothing is running or due, so this only prepares the value that a later start without
    // StartAdTimer would count from.
    time = adDelayNormal;
  }
}

// Returns its argument unchanged so that callers can use it as a guard, where true means stop. On
// the way it shuts the pacing down: no countdown, nothing due and the ad-break panel closed.
bool AdsCaller::SetAdShowing(bool removed) {
  engine::Log::Info(std::string(removed ? "True" : "False") + "  Removed- show Ads");
  if (removed) {
    startTimer = false;
    _adReady = false;
    if (adsUI) adsUI->SetActive(false);
  }
  return removed;
}

void AdsCaller::OnFrame() {
  // The countdown stands still while an interstitial is due, so a long level cannot pile up a
  // second one.
  if (!startTimer || _adReady) return;
  time -= engine::Time::deltaTime;
  // The value stays at or below zero after it runs out, which OnSimpleInterstitialDismissedEvent
  // relies on to recognise a finished countdown.
  if (time <= 0) {
    startTimer = false;
    _adReady = true;
    Journal::Record("Ads", "InterstitialDue", "", {{"at", engine::Time::unscaledTime}});
  }
}

void AdsCaller::StartAdTimer(float seconds) {
  if (SetAdShowing(PrefsData::AreAdsRemoved)) {
    engine::Log::Info("Cant show Ads");
    return;
  }
  time = seconds;
  // A due interstitial is not cleared here. If one is waiting, OnFrame holds the new countdown
  // until it has been used up.
  startTimer = true;
  // True for the first arming in this component's life and false from the second on. Together with
  // armedWith_ it lets AssignTimerValuesBasedOnCampaign adjust that first countdown.
  firstCountdown_ = !armedOnce_;
  armedOnce_ = true;
  armedWith_ = seconds;
}

void AdsCaller::ShowTimerAd() {
  startTimer = false;
  if (_adReady) {
    // Cleared before the call, because ShowInterstitialAd may set it again through KeepDue;
    // clearing it afterwards would lose the due interstitial.
    _adReady = false;
    ShowInterstitialAd();
  }
}

void AdsCaller::CheckForLevelCompletion(GameState state) {
  // Checked for every game state, not just LevelDone, so the banner goes at the first state change
  // after ads are removed.
  if (SetAdShowing(PrefsData::AreAdsRemoved)) {
    HideBanner();
    return;
  }
  if (state != GameState::LevelDone) return;
  // Counts 1, 2, 3 and starts again at 0, so the banner is asked for at the third, sixth and ninth
  // finished level.
  if (++levelCounter % 3 == 0) {
    levelCounter = 0;
    ShowBanner();
  }
  if (!_adReady) return;
  if (IsFullScreenAdUp()) {
    Journal::Record("Ads", "InterstitialWaits", "full-screen ad up", {{"at", engine::Time::unscaledTime}});
    return;
  }
  bool available = IsInterstitialAvailable();
  engine::Log::Info(std::string("Checking IsInterstitialAvailable: ") + (available ? "True" : "False"));
  Journal::Record("Ads", "LevelDoneDue", "", {{"available", available}, {"at", engine::Time::unscaledTime}});
  // Not ready anywhere: it stays due and is tried again at the next LevelDone.
  if (!available) return;
  // Used up as the ad break opens, so the next LevelDone does not open a second one. If no ad
  // shows after all, KeepDue restores it.
  _adReady = false;
  if (adsUI) adsUI->SetActive(true);
}

// ShowInterstitialAd has already armed the next countdown when the ad closes. One second later
// this lets it run on if something has stopped it: with 12 s left it continues from 12.
void AdsCaller::OnSimpleInterstitialDismissedEvent() {
  engine::Ref<AdsCaller> self(this);
  engine::Timers::After(this, 1.0f, [self] {
    // Ads may have been removed during that second, so the state is read again here.
    if (!self || self->SetAdShowing(PrefsData::AreAdsRemoved)) return;
    // A countdown that ran out while the ad was open has already made its interstitial due;
    // running it again would make the next one due at once, one level after this one.
    if (self->time > 0) self->startTimer = true;
  }, true);
}

void AdsCaller::OnAppStateChanged(bool foreground) {
  if (!foreground) return;
  HandleForeground();
}

void AdsCaller::HandleForeground() {
  if (SetAdShowing(PrefsData::AreAdsRemoved)) return;
  // Tested before the presence flag, so a return during an ad break does not use that flag up.
  if (IsAdBreakActive) return;
  if (IsInterstitialAdPresent) {
    // Closing a full-screen ad also brings the app to the foreground. The flag swallows that one
    // return, and the next one may show an app-open ad again.
    IsInterstitialAdPresent = false;
    return;
  }
  if (!IsCalledByIAP && appOpen) appOpen->ShowAppOpenAd();
}

bool AdsCaller::IsInterstitialAvailable() {
  if (PrefsData::AreAdsRemoved) {
    engine::Log::Info("Checking AreAdsRemoved");
    return false;
  }
  if (AdsManager::Instance && AdsManager::Instance->IsInterstitialReady()) return true;
  // Reached only when the primary network has nothing ready. The question is not free of effects:
  // AdMob starts a load when it holds no interstitial.
  return AdmobManager::Instance && AdmobManager::Instance->IsInterstitialReady();
}

bool AdsCaller::IsInterAdReady() {
  // The due mark is tested first, so asking too early does not reach the networks or start an
  // AdMob load. After a true answer the caller owns the show, since a second call returns false.
  if (!_adReady || !IsInterstitialAvailable()) return false;
  _adReady = false;
  return true;
}

void AdsCaller::ShowInterstitialAd() {
  if (SetAdShowing(PrefsData::AreAdsRemoved)) return;
  if (IsFullScreenAdUp()) {
    KeepDue("full-screen ad up");
    return;
  }
  bool maxReady = AdsManager::Instance && AdsManager::Instance->IsInterstitialReady();
  bool shown = false;
  if (maxReady) shown = AdsManager::Instance->ShowInterstitial();
  else if (AdmobManager::Instance) shown = AdmobManager::Instance->ShowInterstitial();
  if (!shown) {
    KeepDue("no interstitial ready");
    return;
  }
  startTimer = false;
  // Rearmed as soon as a network accepts the show, before the ad is known to be on screen. A
  // display failure reported later cancels this countdown through InterstitialShowFailed.
  StartAdTimer(adDelayNormal);
}

void AdsCaller::KeepDue(const char* why) {
  startTimer = false;
  _adReady = true;
  Journal::Record("Ads", "InterstitialKeptDue", why, {{"at", engine::Time::unscaledTime}});
}

void AdsCaller::InterstitialShowFailed() {
  IsInterstitialAdPresent = false;  // nothing covers the game: the next return is an ordinary one
  // Being static, it finds the pacing component through the facade. With ads removed nothing may
  // become due again.
  if (Ads::Instance && Ads::Instance->adsCaller && !PrefsData::AreAdsRemoved)
    Ads::Instance->adsCaller->KeepDue("show failed");
}

bool AdsCaller::IsRewardedAvailable() {
  if (AdsManager::Instance && AdsManager::Instance->IsRewardedAdAvailable()) return true;
  // Only a rewarded ad AdMob actually holds can answer (none before its first load).
  return AdmobManager::Instance && AdmobManager::Instance->HasRewardedAd() &&
         AdmobManager::Instance->RewardedCanShowAd();
}

void AdsCaller::SetRewardedBool() { _isRewardedAdCall = false; }

void AdsCaller::ShowRewardedAd(std::function<void(bool)> callback) {
  if (_isRewardedAdCall) return;
  _isRewardedAdCall = true;
  // Ignores further requests for half a second, so a double tap cannot start two ads. The method
  // is invoked by name, so it has to stay registered under that name below.
  engine::Invoke(this, "SetRewardedBool", 0.5f);
  // Comes before the availability check, so a running countdown starts over even when the player
  // gets only the no-ad panel.
  StartAdTimer(adDelayNormal);
  if (!IsRewardedAvailable()) {
    engine::Log::Info("No rewarded ad available: showing the no-ad panel");
    Journal::Record("Ads", "NoAdPanel", "");
    if (auto* panel = noAdPanel.get()) panel->ShowNoAddPanel();
    else engine::Log::Warning("AdsCaller: no no-ad panel to show", this);
    // The callback is not called on this path; the panel is the whole answer.
    return;
  }
  bool maxAvailable = AdsManager::Instance && AdsManager::Instance->IsRewardedAdAvailable();
  StartAdTimer(adDelayNormal);
  if (maxAvailable) AdsManager::Instance->ShowRewardedAd(std::move(callback));
  else if (AdmobManager::Instance) AdmobManager::Instance->ShowRewardedAd(std::move(callback));
}

void AdsCaller::ShowBanner() {
  if (SetAdShowing(PrefsData::AreAdsRemoved)) return;
  // Means that a start has been requested, not that the SDK is ready. From then on the primary
  // manager handles the request.
  if (AdsManager::IsMaxInitialized) {
    if (AdsManager::Instance) AdsManager::Instance->ShowBanner();
    return;
  }
  // No network starts before the consent outcome is known: the consent flow starts them with
  // the real outcome, and the banner is shown once the network reports it loaded.
  if (!UmpManager::ConsentKnown) {
    Journal::Record("Ads", "BannerWaitsForConsent", "");
    return;
  }
  // Only an answer of the user allows personalised ads.
  if (AdsManager::Instance) AdsManager::Instance->InitializeMax(UmpManager::PersonalisedAdsAllowed);
  // This call shows no banner itself. InitializeMax sets IsMaxInitialized at once, so a repeated
  // call takes the branch above instead of starting the networks again.
  if (AdmobManager::Instance) AdmobManager::Instance->LoadAds();
}

void AdsCaller::HoldBackBanner(bool held) {
  // Holds are not counted: a repeated hold changes nothing, and a single release ends it.
  if (held == IsBannerHeldBack) return;
  IsBannerHeldBack = held;
  if (held) {
    // a started network may have a banner up already
    BannerAskedWhileHeld = BannerAskedWhileHeld || AdsManager::IsMaxInitialized;
    if (AdsManager::Instance) AdsManager::Instance->HideBanner();
    if (AdmobManager::Instance) AdmobManager::Instance->HideBanner();
    return;
  }
  bool asked = BannerAskedWhileHeld;
  // The hold flag is already false and the note is cleared before the banner is asked for, so the
  // request goes through and a later hold starts without an old note.
  BannerAskedWhileHeld = false;
  if (asked && Ads::Instance) Ads::Instance->ShowBanner();
}

void AdsCaller::HideBanner() {
  if (AdsManager::Instance) AdsManager::Instance->HideBanner();
  if (AdmobManager::Instance) AdmobManager::Instance->HideBanner();
}

void AdsCaller::ShowRectBanner() {
  if (!PrefsData::AreAdsRemoved && AdsManager::Instance) AdsManager::Instance->ShowMREC();
}

// Has no remove-ads check, so a rectangle that is already up can still be taken down after ads are
// removed.
void AdsCaller::HideRectBanner() {
  if (AdsManager::Instance) AdsManager::Instance->HideMREC();
}

SMK_REGISTER(AdsCaller, "AdsCaller") {
  SMK_FIELD(time);
  SMK_FIELD(appOpen);
  SMK_FIELD(startTimer);
  SMK_FIELD(adsUI);
  SMK_FIELD(noAdPanel);
  SMK_FIELD(adDelayNormal);
  SMK_FIELD(adDelayFirst);
  r.Method("SetRewardedBool", &AdsCaller::SetRewardedBool);
}
