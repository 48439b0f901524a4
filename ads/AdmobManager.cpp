/*
 * Loads AdMob banner, interstitial and rewarded ads and shows them when the primary network has
 * nothing to offer. LoadAds starts the requests; each load callback stores its ad and attaches
 * handlers, and closing a full-screen ad requests the next one. A failed rewarded load is retried
 * on a timer, while a failed interstitial load waits for the next readiness question. SDK
 * callbacks hold an engine::Ref and test it before touching the manager, which may be gone by
 * then. Static flags in AdsCaller tell the pacing code what is on screen.
 */
#include "ads/AdmobManager.h"

#include <algorithm>

#include "ads/AdsCaller.h"
#include "ads/AdsManager.h"
#include "ads/AppOpenAdCaller.h"
#include "ads/UmpManager.h"
#include "analytics/AnalyticsManager.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/routines/Timers.h"
#include "engine/store/Store.h"
#include "sdk/Journal.h"

using namespace GoogleMobileAds::Api;
using Torvik::Smackaroo::Scripts::Helpers::PrefsData;

namespace {
// Stays set for the whole process, so a second manager reaching its first frame does not add the
// reset hook again.
bool g_hooked = false;
}

AdRequest AdmobManager::CreateAdRequest() {
  AdRequest r;
  r.Keywords.push_back(UserStr);
  // Without the user's consent to personalised ads (a refusal, or no answer yet this run) the
  // request must say so.
  bool personalised = UmpManager::PersonalisedAdsAllowed && engine::Store::GetInt("AdsPersonalized", 1) == 1;
  // A missing "AdsPersonalized" counts as 1, so until something is stored the UmpManager flag
  // decides alone: flag true gives "0", flag false gives "1". A stored 0 gives "1" whatever the
  // flag says.
  r.Extras["npa"] = personalised ? "0" : "1";
  return r;
}

void AdmobManager::PrintStatus(const std::string& msg) { AnalyticsManager::ShowLogs(msg); }

// The format travels as an int, which keeps the AppMetrica enum out of the header, and is cast
// back here. Without an analytics instance the payment goes unreported.
void AdmobManager::SendPaidEvent(const AdValue& value, int format, const std::string& unit) {
  if (AnalyticsManager::Instance)
    AnalyticsManager::Instance->RevReport_Admob(value, static_cast<AppmetricaAnalytics::AdFormat>(format), unit);
}

void AdmobManager::OnCreated() {
  engine::World::Get().KeepAcrossLoads(sceneObject());
  Instance = this;
}

void AdmobManager::OnFirstFrame() {
  if (!g_hooked) {
    g_hooked = true;
    // The static flag outlives the world, so it is cleared on reset; otherwise LoadAds would
    // return at once in the next world.
    engine::World::Get().AddResetHook([] { IsAdmobInitialized = false; });
  }
  engine::Ref<AdmobManager> self(this);
  MobileAds::Initialize([self] {
    PrintStatus("Admob Initialize Successfully");
    // This member means that the SDK has answered, and ShowRewardedAd depends on it. The static
    // IsAdmobInitialized is a different flag: it means that LoadAds has run.
    if (self) self->_isAdmobInitialized = true;
  });
}

void AdmobManager::OnDestroyed() {
  if (_banner) _banner->Destroy();
}

void AdmobManager::LoadAds() {
  if (IsAdmobInitialized) return;
  // Set before the remove-ads check, so the first call settles the matter in either case and later
  // calls request nothing. Rewarded ads are requested on both paths because they stay available
  // after ads are removed.
  IsAdmobInitialized = true;
  if (PrefsData::AreAdsRemoved) {
    engine::Log::Info("Admob: banner, interstitial and app open blocked because Remove Ads is active.");
    RequestRewarded();
    return;
  }
  RequestBanner();
  CreateInterstitial();
  RequestRewarded();
  if (appOpenAdCaller) appOpenAdCaller->InitAppOpen();
}

void AdmobManager::RequestBanner() {
  if (PrefsData::AreAdsRemoved) {
    DestroyBanner();
    return;
  }
  PrintStatus("Admob RequestBanner");
  if (_banner) _banner->Destroy();
  // The adaptive size expects density-independent units, not pixels: 1080 pixels at scale 2.625
  // give 411.4, cut to 411.
  int width = static_cast<int>(engine::Screen::width / MobileAds::Utils::GetDeviceScale());
  _banner = std::make_shared<BannerView>(bannerID, AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(width),
                                         AdPosition::Bottom);
  engine::Ref<AdmobManager> self(this);
  _banner->OnBannerAdLoaded = [self] {
    PrintStatus("FailOver call admob Banner ad loaded.");
    if (self) self->_isBannerLoaded = true;
  };
  _banner->OnBannerAdLoadFailed = [self](const LoadAdError& e) {
    PrintStatus("Banner ad failed to load with error: " + e.GetMessage());
    if (self) self->_isBannerLoaded = false;
  };
  _banner->OnAdImpressionRecorded = [] { PrintStatus("FailOver call admob Banner ad recorded an impression."); };
  _banner->OnAdClicked = [] { PrintStatus("Banner ad recorded a click."); };
  // The unit id is captured by value, so the revenue is reported under the unit this view was
  // created with.
  _banner->OnAdPaid = [self, id = bannerID](const AdValue& v) {
    PrintStatus("Banner view paid " + std::to_string(v.Value) + " " + v.CurrencyCode + ".");
    if (self) self->SendPaidEvent(v, static_cast<int>(AppmetricaAnalytics::AdFormat::Banner), id);
  };
  // Loading starts after the handlers are attached, so that no result or impression can arrive
  // unheard.
  _banner->LoadAd(CreateAdRequest());
}

void AdmobManager::ShowBanner() {
  if (PrefsData::AreAdsRemoved) return;
  if (AdsCaller::IsAppOpenShowing) {
    HideBanner();
    return;
  }
  if (AdsCaller::IsBannerHeldBack) {
    // Leaves a note for AdsCaller::HoldBackBanner, which asks for the banner again when the hold
    // ends.
    AdsCaller::BannerAskedWhileHeld = true;
    HideBanner();
    return;
  }
  // The primary banner wins when it is loaded. Both sit at the bottom of the screen, so this one
  // is hidden once the other has been asked to show.
  if (AdsManager::Instance && AdsManager::Instance->isMaxBannerReady) {
    PrintStatus("FailOver call Max banner from admob");
    AdsManager::Instance->ShowBanner();
    HideBanner();
    return;
  }
  PrintStatus(std::string("FailOver call Admob ShowBanner:") + (_banner ? "True" : "False"));
  if (_banner) {
    _banner->Show();
  } else {
    _isBannerReady = false;
    RequestBanner();
    // RequestBanner creates the view before it returns, although the ad itself arrives later, so
    // Show can follow directly. The test covers its remove-ads branch, which leaves no view.
    if (_banner) _banner->Show();
  }
}

void AdmobManager::HideBanner() {
  PrintStatus("FailOver call Admob HideBanner");
  if (_banner) _banner->Hide();
}

// Unlike HideBanner, this gives up the view, so a later ShowBanner has to request a new one.
void AdmobManager::DestroyBanner() {
  PrintStatus("Admob DestroyBanner");
  _isBannerLoaded = false;
  if (_banner) _banner->Destroy();
  _banner.reset();
}

void AdmobManager::CreateInterstitial() {
  PrintStatus("Admob RequestInterstitial");
  // The held ad is dropped before the new load begins, so no interstitial is ready until the
  // callback stores the next one.
  if (_interstitialAd) _interstitialAd->Destroy();
  _interstitialAd.reset();
  engine::Ref<AdmobManager> self(this);
  InterstitialAd::Load(interstitialAdID, CreateAdRequest(), [self](std::shared_ptr<InterstitialAd> ad, const LoadAdError* e) {
    // No timer is started after a failure; IsInterstitialReady asks for a new load the next time
    // it finds nothing to show.
    if (e) {
      PrintStatus("Interstitial ad failed to load with error: " + e->GetMessage());
      return;
    }
    if (!ad) {
      PrintStatus("Interstitial ad failed to load.");
      return;
    }
    PrintStatus("Interstitial ad loaded.");
    if (!self) return;
    self->_interstitialAd = ad;
    ad->OnAdFullScreenContentClosed = [self] {
      PrintStatus("Interstitial ad closed.");
      // An interstitial object can be shown once, so closing it is the moment to fetch its
      // successor.
      if (self) self->CreateInterstitial();
    };
    ad->OnAdFullScreenContentOpened = [] {
      if (AnalyticsManager::Instance) AnalyticsManager::Instance->SendShowingInterAdmobEvent();
    };
    ad->OnAdFullScreenContentFailed = [](const AdError& err) {
      PrintStatus("Checking Interstitial ad failed to show with error: " + err.GetMessage());
      if (AnalyticsManager::Instance) AnalyticsManager::Instance->SendFailedInterEvent();
      // Undoes the presence flag set by ShowInterstitial and keeps the interstitial due in the
      // pacing code.
      AdsCaller::InterstitialShowFailed();
    };
    ad->OnAdPaid = [self, id = self->interstitialAdID](const AdValue& v) {
      if (self) self->SendPaidEvent(v, static_cast<int>(AppmetricaAnalytics::AdFormat::Interstitial), id);
    };
  });
}

bool AdmobManager::IsInterstitialReady() {
  if (_interstitialAd && _interstitialAd->CanShowAd()) return true;
  // Asking for readiness can therefore start a load. The check on IsAdmobInitialized keeps that
  // from happening before LoadAds, which AdsCaller calls once the consent outcome is known.
  if (IsAdmobInitialized && !PrefsData::AreAdsRemoved) CreateInterstitial();
  return false;
}

bool AdmobManager::ShowInterstitial() {
  PrintStatus("Admob Show Interstitial Low");
  if (_interstitialAd && _interstitialAd->CanShowAd()) {
    // Set before the show, so that the return to the game after the ad is not greeted with an
    // app-open ad; AdsCaller::HandleForeground uses the flag up.
    AdsCaller::IsInterstitialAdPresent = true;
    _interstitialAd->Show();  // reported when it opens, or as a failed show
    return true;
  }
  PrintStatus("Interstitial Failed");
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->SendFailedInterEvent();
  return false;
}

void AdmobManager::RequestRewarded() {
  PrintStatus("Admob RequestRewarded");
  engine::Ref<AdmobManager> self(this);
  RewardedAd::Load(rewardedAdID, CreateAdRequest(), [self](std::shared_ptr<RewardedAd> ad, const LoadAdError* e) {
    if (e || !ad) {
      PrintStatus(e ? "Rewarded ad failed to load with error: " + e->GetMessage() : "Rewarded ad failed to load.");
      if (self) self->RetryRewarded();
      return;
    }
    PrintStatus("Rewarded ad loaded.");
    if (!self) return;
    // A success ends the run of failures, so the next failure waits 2 s again.
    self->_rewardedRetryAttempt = 0;
    self->_rewardedAd = ad;
    ad->OnAdFullScreenContentClosed = [self] {
      // Cleared even when the manager is gone: the flag is static, and while it is set AdsCaller
      // shows no interstitial.
      AdsCaller::IsRewardedAdShowing = false;
      if (self) self->RequestRewarded();
      PrintStatus("Rewarded ad closed.");
    };
    ad->OnAdFullScreenContentFailed = [](const AdError& err) {
      AdsCaller::IsRewardedAdShowing = false;
      PrintStatus("Rewarded ad failed to show with error: " + err.GetMessage());
    };
    ad->OnAdPaid = [self, id = self->rewardedAdID](const AdValue& v) {
      if (self) self->SendPaidEvent(v, static_cast<int>(AppmetricaAnalytics::AdFormat::Rewarded), id);
    };
  });
}

void AdmobManager::RetryRewarded() {
  // Nothing else asks AdMob for a rewarded ad again: retry after 2, 4, ... 64, 64, ... s.
  ++_rewardedRetryAttempt;
  // Attempt 1 gives 1 << 1 = 2 s and attempt 6 gives 64 s. The cap also keeps the shift within an
  // int, however long the failures go on.
  float delay = static_cast<float>(1 << std::min(_rewardedRetryAttempt, 6));
  Journal::Record("Ads", "RetryScheduled", "AdMob Rewarded",
                  {{"attempt", _rewardedRetryAttempt}, {"delaySeconds", delay}});
  engine::Ref<AdmobManager> self(this);
  engine::Timers::After(this, delay, [self] {
    if (self) self->RequestRewarded();
  }, false);
}

// The callback gets true when the reward is earned and false when no ad can be shown. It is not
// called before the SDK has initialised, nor when the player closes the ad without earning the
// reward, so callers must not wait for it.
void AdmobManager::ShowRewardedAd(std::function<void(bool)> onSuccess) {
  if (!_isAdmobInitialized) {
    PrintStatus("No Video Ad Available");
    return;
  }
  bool can = RewardedCanShowAd();
  PrintStatus(std::string("Admob ShowRewardedAd:") + (can ? "True" : "False"));
  if (can) {
    AdsCaller::IsInterstitialAdPresent = true;
    // Set before the show; the close and failure handlers attached in RequestRewarded clear it.
    AdsCaller::IsRewardedAdShowing = true;
    if (AnalyticsManager::Instance) AnalyticsManager::Instance->SendShowingRewardedAdmobEvent();
    _rewardedAd->Show([onSuccess](const Reward&) {
      if (onSuccess) onSuccess(true);
    });
  } else {
    PrintStatus("Rewarded Failed");
    if (onSuccess) onSuccess(false);
    if (AnalyticsManager::Instance) AnalyticsManager::Instance->SendFailedRewardedEvent();
  }
}

SMK_REGISTER(AdmobManager, "AdmobManager") {
  SMK_FIELD(bannerID);
  SMK_FIELD(rectBannerID);
  SMK_FIELD(interstitialAdID);
  SMK_FIELD(rewardedAdID);
  SMK_FIELD(appOpenAdCaller);
}
