#include "ads/AdsManager.h"

#include <cmath>
#include <cstdio>

#include "ads/AdmobManager.h"
#include "ads/AdsCaller.h"
#include "ads/AppOpenAdCaller.h"
#include "ads/PrimaryAdNetwork.h"
#include "ads/metica/ThreadDispatcher.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseCustomEvent.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routines/Timers.h"
#include "sdk/Journal.h"
#include "sdk/MaxSdk.h"

using MeticaIntegration::ThreadDispatcher;
using Torvik::Smackaroo::Scripts::Helpers::PrefsData;

namespace {
std::string At(const char* f) {
  char buf[160];
  std::snprintf(buf, sizeof buf, f, engine::Time::realtimeSinceStartup);
  return buf;
}
void ShowLogs(const std::string& s) { AnalyticsManager::ShowLogs(s); }
// Runs `fn` on the main thread if the manager still exists then.
template <class F>
void OnMain(F fn) {
  engine::Ref<AdsManager> m = AdsManager::Instance;
  ThreadDispatcher::Enqueue([m, fn]() mutable {
    if (m) fn(m.get());
  });
}
bool g_hooked = false;
}  // namespace

bool AdsManager::MeticaActive() {
  // The Metica layer is not part of this build: a Metica launch runs on MAX (see StartPrimaryNetwork).
  return false;
}

void AdsManager::OnCreated() {
  if (Instance && Instance.get() != this) {
    sceneObject()->SetActive(false);
    engine::Destroy(sceneObject());
    return;
  }
  Instance = this;
  engine::World::Get().KeepAcrossLoads(sceneObject());
  if (!g_hooked) {
    g_hooked = true;
    engine::World::Get().AddResetHook([] {
      IsMaxInitialized = false;
      StartedWithConsent = -1;
      OnInterstitialHidden.Clear();
    });
  }
}

void AdsManager::OnDestroyed() {
  if (resolvedId_ >= 0) PrimaryAdNetwork::OnResolved.Remove(resolvedId_);
}

void AdsManager::InitializeMax(bool consent) {
  if (IsMaxInitialized) return;
  IsMaxInitialized = true;
  OnMain([consent](AdsManager* m) { m->StartWhenResolved(consent); });
}

void AdsManager::StartWhenResolved(bool consent) {
  engine::Log::Info(At("[AdsNetwork] Ads: consent done (consent=") + (consent ? "True" : "False") +
                    At(") at %.1fs, ") + "network chosen=" + (PrimaryAdNetwork::IsResolved ? "True" : "False"));
  if (PrimaryAdNetwork::IsResolved) {
    StartPrimaryNetwork(consent);
    return;
  }
  engine::Log::Info("[AdsNetwork] Ads: waiting for the network to be chosen");
  engine::Ref<AdsManager> self(this);
  resolvedId_ = PrimaryAdNetwork::OnResolved.Add([self, consent] {
    if (!self) return;
    PrimaryAdNetwork::OnResolved.Remove(self->resolvedId_);
    self->resolvedId_ = -1;
    self->StartPrimaryNetwork(consent);
  });
}

void AdsManager::StartPrimaryNetwork(bool consent) {
  if (started_) return;
  started_ = true;
  StartedWithConsent = consent ? 1 : 0;
  bool metica = PrimaryAdNetwork::UseMetica;
  engine::Log::Info(std::string("[AdsNetwork] Ads: starting ") + PrimaryAdNetwork::Label(metica) + At(" at %.1fs"));
  if (metica) {
    // Without the Metica layer a Metica launch would show no ads at all: run it on MAX.
    engine::Log::Warning("[AdsNetwork] Ads: the Metica layer is not available in this build; starting MAX instead");
    Journal::Record("Ads", "MeticaFallbackToMax", "");
  }
  StartMax(consent);
}

void AdsManager::StartMax(bool consent) {
  engine::Ref<AdsManager> self(this);
  MaxSdkCallbacks::OnSdkInitializedEvent.Add([consent](MaxSdkBase::SdkConfiguration) {
    OnMain([consent](AdsManager* m) {
      ShowLogs(std::string("MAX SDK Initialized: ") + (consent ? "True" : "False"));
      m->OnMaxReady();
    });
  });
  MaxSdk::SetSdkKey(maxSdkKey);
  MaxSdk::SetVerboseLogging(AnalyticsManager::AreLogsEnabled());
  MaxSdk::SetHasUserConsent(consent);
  MaxSdk::InitializeSdk();
}

void AdsManager::OnMaxReady() {
  engine::Log::Info(At("[AdsNetwork] Ads: MAX ready at %.1fs"));
  RegisterRevenue();
  SetupInterstitial();
  SetupRewarded();
  SetupBanner();
  SetupMRec();
  engine::Log::Info("[CountryCode] Max Country Code: " + MaxSdk::GetSdkConfiguration().CountryCode);
  engine::Log::Info("[CountryCode] System Country Code: US");
}

void AdsManager::RegisterRevenue() {
  // Revenue reports update the store: they run on the main thread.
  auto report = [](bool inter) {
    return [inter](const std::string& unit, const MaxSdkBase::AdInfo& info) {
      OnMain([unit, info, inter](AdsManager*) {
        if (AnalyticsManager::Instance) AnalyticsManager::Instance->RevReport_Max(unit, info);
        if (inter) FirebaseCustomEvent::CheckInterRewardedImpressionForRevenue(info.Revenue);
      });
    };
  };
  MaxSdkCallbacks::Interstitial::OnAdRevenuePaidEvent.Add(report(true));
  MaxSdkCallbacks::Rewarded::OnAdRevenuePaidEvent.Add(report(false));
  MaxSdkCallbacks::Banner::OnAdRevenuePaidEvent.Add(report(false));
  MaxSdkCallbacks::MRec::OnAdRevenuePaidEvent.Add(report(false));
}

void AdsManager::SetupInterstitial() {
  using I = MaxSdkCallbacks::Interstitial;
  I::OnAdLoadedEvent.Add([](const std::string&, const MaxSdkBase::AdInfo&) {
    OnMain([](AdsManager* m) {
      ShowLogs("Interstitial loaded");
      m->_interstitialRetryAttempt = 0;
    });
  });
  I::OnAdLoadFailedEvent.Add([](const std::string&, const MaxSdkBase::ErrorInfo& e) {
    OnMain([e](AdsManager* m) {
      ShowLogs(m->interstitialAdUnitId + "InterstitialAdUnitId");
      ShowLogs("Checking Interstitial failed to load with error code: " + std::to_string(e.Code));
      ++m->_interstitialRetryAttempt;
      double delay = std::pow(2.0, m->_interstitialRetryAttempt);
      Journal::Record("Ads", "RetryScheduled", "MAX Interstitial",
                      {{"attempt", m->_interstitialRetryAttempt}, {"delaySeconds", delay}});
      engine::Ref<AdsManager> self(m);
      engine::Timers::After(m, static_cast<float>(delay), [self] {
        if (self) self->LoadInterstitial();
      }, false);
    });
  });
  I::OnAdDisplayFailedEvent.Add([](const std::string&, const MaxSdkBase::ErrorInfo& e, const MaxSdkBase::AdInfo&) {
    OnMain([e](AdsManager* m) {
      ShowLogs("Interstitial failed to display with error code: " + std::to_string(e.Code));
      m->LoadInterstitial();
    });
  });
  I::OnAdHiddenEvent.Add([](const std::string&, const MaxSdkBase::AdInfo&) {
    OnMain([](AdsManager* m) {
      ShowLogs("Interstitial dismissed");
      m->LoadInterstitial();
      OnInterstitialHidden.Invoke();
    });
  });
  LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
  MaxSdk::LoadInterstitial(interstitialAdUnitId);
  ShowLogs(interstitialAdUnitId + "InterstitialAdUnitId");
}

bool AdsManager::IsInterstitialReady() { return MaxSdk::IsInterstitialReady(interstitialAdUnitId); }

void AdsManager::ShowInterstitial() {
  AdsCaller::IsInterstitialAdPresent = true;
  MaxSdk::ShowInterstitial(interstitialAdUnitId, InterstitialPlacement);
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->SendShowingInterApplovinEvent();
}

void AdsManager::SetupRewarded() {
  using R = MaxSdkCallbacks::Rewarded;
  R::OnAdLoadedEvent.Add([](const std::string&, const MaxSdkBase::AdInfo&) {
    OnMain([](AdsManager* m) {
      ShowLogs("Rewarded ad loaded");
      m->_rewardedRetryAttempt = 0;
    });
  });
  R::OnAdLoadFailedEvent.Add([](const std::string&, const MaxSdkBase::ErrorInfo& e) {
    OnMain([e](AdsManager* m) {
      ShowLogs("Rewarded ad failed to load with error code: " + std::to_string(e.Code));
      ++m->_rewardedRetryAttempt;
      double delay = std::pow(2.0, m->_rewardedRetryAttempt);
      Journal::Record("Ads", "RetryScheduled", "MAX Rewarded",
                      {{"attempt", m->_rewardedRetryAttempt}, {"delaySeconds", delay}});
      engine::Ref<AdsManager> self(m);
      engine::Timers::After(m, static_cast<float>(delay), [self] {
        if (self) self->LoadRewardedAd();
      }, false);
    });
  });
  R::OnAdDisplayFailedEvent.Add([](const std::string&, const MaxSdkBase::ErrorInfo& e, const MaxSdkBase::AdInfo&) {
    OnMain([e](AdsManager* m) {
      ShowLogs("Rewarded ad failed to display with error code: " + std::to_string(e.Code));
      m->LoadRewardedAd();
    });
  });
  R::OnAdDisplayedEvent.Add([](const std::string&, const MaxSdkBase::AdInfo&) {
    OnMain([](AdsManager*) {
      AppOpenAdCaller::IsInterstitialAdPresent = true;
      ShowLogs("Rewarded ad displayed");
    });
  });
  R::OnAdHiddenEvent.Add([](const std::string&, const MaxSdkBase::AdInfo&) {
    OnMain([](AdsManager* m) {
      ShowLogs("Rewarded ad dismissed");
      m->LoadRewardedAd();
    });
  });
  R::OnAdReceivedRewardEvent.Add([](const std::string&, const MaxSdkBase::Reward&, const MaxSdkBase::AdInfo&) {
    OnMain([](AdsManager* m) {
      if (m->_onSuccess) m->_onSuccess(true);
      ShowLogs("Rewarded ad received reward");
    });
  });
  LoadRewardedAd();
}

void AdsManager::LoadRewardedAd() { MaxSdk::LoadRewardedAd(rewardedAdUnitId); }
bool AdsManager::IsRewardedAdAvailable() { return MaxSdk::IsRewardedAdReady(rewardedAdUnitId); }

void AdsManager::ShowRewardedAd(std::function<void(bool)> onSuccess) {
  _onSuccess = std::move(onSuccess);
  AdsCaller::IsInterstitialAdPresent = true;
  MaxSdk::ShowRewardedAd(rewardedAdUnitId, RewardedPlacement);
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->SendShowingRewardedApplovinEvent();
}

void AdsManager::SetupBanner() {
  if (PrefsData::AreAdsRemoved) return;
  using B = MaxSdkCallbacks::Banner;
  B::OnAdLoadedEvent.Add([](const std::string&, const MaxSdkBase::AdInfo&) {
    OnMain([](AdsManager* m) { m->OnPrimaryBannerLoaded("FailOver call OnBannerAdLoadedEvent"); });
  });
  B::OnAdLoadFailedEvent.Add([](const std::string&, const MaxSdkBase::ErrorInfo& e) {
    OnMain([e](AdsManager* m) { m->OnMaxBannerFailed(e.CodeName()); });
  });
  B::OnAdClickedEvent.Add([](const std::string&, const MaxSdkBase::AdInfo&) {});
  MaxSdk::CreateBanner(bannerAdUnitId, MaxSdkBase::AdViewPosition::BottomCenter);
  MaxSdk::SetBannerBackgroundColor(bannerAdUnitId, {0, 0, 0, 0});
}

void AdsManager::OnPrimaryBannerLoaded(const char* log) {
  engine::Log::Info(log);
  isMaxBannerReady = true;
  if (AdmobManager::Instance) AdmobManager::Instance->HideBanner();
  ShowBanner();
}

void AdsManager::OnMaxBannerFailed(const std::string& codeName) {
  engine::Log::Info("FailOver call Banner ad failed to load with error code: " + codeName);
  isMaxBannerReady = false;
  HideBanner();
  if (AdmobManager::Instance) AdmobManager::Instance->ShowBanner();
}

void AdsManager::ShowBanner() {
  if (PrefsData::AreAdsRemoved || AdsCaller::IsAppOpenShowing) return;
  engine::Log::Info("FailOver call ShowBanner");
  MaxSdk::ShowBanner(bannerAdUnitId);
}

void AdsManager::HideBanner() {
  engine::Log::Info("FailOver call HideBanner");
  MaxSdk::HideBanner(bannerAdUnitId);
}

void AdsManager::SetupMRec() {
  if (PrefsData::AreAdsRemoved) return;
  MaxSdk::CreateMRec(mRecAdUnitId, MaxSdkBase::AdViewPosition::Centered);
  if (_isRectBannerInitialized) return;
  _isRectBannerInitialized = true;
  using M = MaxSdkCallbacks::MRec;
  M::OnAdLoadedEvent.Add([](const std::string&, const MaxSdkBase::AdInfo&) {
    OnMain([](AdsManager* m) {
      ShowLogs("Max simple banner is loaded");
      m->_isRectBannerReady = true;
    });
  });
  M::OnAdLoadFailedEvent.Add([](const std::string&, const MaxSdkBase::ErrorInfo&) {
    OnMain([](AdsManager* m) {
      ShowLogs("Max simple banner is failed");
      m->_isRectBannerReady = false;
    });
  });
  M::OnAdCollapsedEvent.Add([](const std::string&, const MaxSdkBase::AdInfo&) {
    OnMain([](AdsManager* m) {
      ShowLogs("Max simple banner is collapsed");
      m->_isRectBannerReady = false;
    });
  });
  M::OnAdExpandedEvent.Add([](const std::string&, const MaxSdkBase::AdInfo&) {
    OnMain([](AdsManager*) { ShowLogs("Max simple banner is Expanded"); });
  });
}

void AdsManager::ShowMREC() {
  if (PrefsData::AreAdsRemoved) return;
  MaxSdk::ShowMRec(mRecAdUnitId);
}
void AdsManager::HideMREC() { MaxSdk::HideMRec(mRecAdUnitId); }

void Callbacks::OnCreated() { engine::World::Get().KeepAcrossLoads(sceneObject()); }

SMK_REGISTER(AdsManager, "AdsManager") {
  SMK_FIELD(maxSdkKey);
  SMK_FIELD(interstitialAdUnitId);
  SMK_FIELD(rewardedAdUnitId);
  SMK_FIELD(bannerAdUnitId);
  SMK_FIELD(mRecAdUnitId);
}
SMK_REGISTER(Callbacks, "Callbacks") {}
