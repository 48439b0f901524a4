/*
 * Runs the primary ad network of this launch, either AppLovin MAX directly or the Metica layer.
 * InitializeMax passes the consent on to the main thread, StartWhenResolved waits until the
 * network has been chosen, and StartPrimaryNetwork starts Metica or falls back to MAX. SDK events
 * are posted to the main thread by OnMain before they touch the manager. The show, hide and
 * readiness methods ask MeticaActive which SDK to address, so callers need not know. Banner
 * results also steer AdmobManager, which takes over when the primary banner fails and steps back
 * when it loads.
 */
#include "ads/AdsManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "ads/AdmobManager.h"
#include "ads/AdsCaller.h"
#include "ads/AppOpenAdCaller.h"
#include "analytics/PrimaryAdNetwork.h"
#include "ads/metica/MeticaAdsHooks.h"
#include "ads/metica/MeticaAdsManager.h"
#include "ads/metica/ThreadDispatcher.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseCustomEvent.h"
#include "core/PrefsData.h"
#include "core/RateUsCountryConfig.h"
#include "engine/core/KeptInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routines/Timers.h"
#include "sdk/AndroidRuntime.h"
#include "sdk/Journal.h"
#include "sdk/MaxSdk.h"

using MeticaIntegration::ThreadDispatcher;
using Torvik::Smackaroo::Scripts::Helpers::PrefsData;
using Torvik::Smackaroo::Scripts::Helpers::RateUsCountryConfig;

namespace {
// Formats the time since startup into a log text. The format may hold at most one floating-point
// conversion; without one the argument is ignored, and a result over 159 characters is cut.
std::string At(const char* f) {
  char buf[160];
  std::snprintf(buf, sizeof buf, f, engine::Time::realtimeSinceStartup);
  return buf;
}
void ShowLogs(const std::string& s) { AnalyticsManager::ShowLogs(s); }
// After the n-th failed load in a row: 2, 4, 8, ... 64, 64, ... seconds, so that ads come back
// within about a minute of the network filling again.
double RetryDelaySeconds(int n) { return std::pow(2.0, std::min(n, 6)); }
// Runs `fn` on the main thread if the manager still exists then.
template <class F>
void OnMain(F fn) {
  // The handle is taken on the calling thread and tested again on the main thread, since the
  // manager can be destroyed in between. An event that arrives while there is no manager is
  // dropped.
  engine::Ref<AdsManager> m = AdsManager::Instance;
  ThreadDispatcher::Enqueue([m, fn]() mutable {
    if (m) fn(m.get());
  });
}
// Stays set for the process, so the reset hook is added once even if the manager is created again.
bool g_hooked = false;
}  // namespace

namespace {
bool g_meticaStarted = false;  // this launch's ads run through the Metica layer
}

// The choice of Metica is not enough: its layer must also have started. After a fallback UseMetica
// is still true, but g_meticaStarted is false, so the methods below address MAX.
bool AdsManager::MeticaActive() { return PrimaryAdNetwork::IsResolved && PrimaryAdNetwork::UseMetica && g_meticaStarted; }

void AdsManager::OnCreated() {
  // When this object does not become the kept instance, the country source and the reset hook are
  // left as they are.
  if (!engine::TakeKeptInstance(this, Instance)) return;
  // The rate-us level asks MAX for the player's country (none until MAX is initialised).
  RateUsCountryConfig::MaxCountrySource = []() -> std::optional<std::string> {
    if (!MaxSdk::IsInitialized()) return std::nullopt;
    return MaxSdk::GetSdkConfiguration().CountryCode;
  };
  if (!g_hooked) {
    g_hooked = true;
    // These statics outlive the world. Without the reset InitializeMax would refuse to start in
    // the next world, and old listeners would still hear interstitial events. -1 means not
    // started, while 0 and 1 record the consent given.
    engine::World::Get().AddResetHook([] {
      IsMaxInitialized = false;
      StartedWithConsent = -1;
      g_meticaStarted = false;
      OnInterstitialHidden.Clear();
    });
  }
}

void AdsManager::OnDestroyed() {
  // The id is -1 unless the manager is still waiting for the network choice, so just a pending
  // listener is removed.
  if (resolvedId_ >= 0) PrimaryAdNetwork::OnResolved.Remove(resolvedId_);
}

void AdsManager::InitializeMax(bool consent) {
  if (IsMaxInitialized) return;
  // Set at once, before any SDK has started, so that further banner requests do not start the
  // networks again. The consent passed with the first call is therefore the one used for this run.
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
  // The choice has not been made yet, so the start is left to a listener that carries the consent
  // along. It removes itself before starting and resets the id, which leaves nothing for
  // OnDestroyed to remove.
  resolvedId_ = PrimaryAdNetwork::OnResolved.Add([self, consent] {
    if (!self) return;
    PrimaryAdNetwork::OnResolved.Remove(self->resolvedId_);
    self->resolvedId_ = -1;
    self->StartPrimaryNetwork(consent);
  });
}

void AdsManager::StartPrimaryNetwork(bool consent) {
  // A second start would register the SDK listeners twice, and each event would then be handled
  // twice.
  if (started_) return;
  started_ = true;
  StartedWithConsent = consent ? 1 : 0;
  bool metica = PrimaryAdNetwork::UseMetica;
  engine::Log::Info(std::string("[AdsNetwork] Ads: starting ") + PrimaryAdNetwork::Label(metica) + At(" at %.1fs"));
  // If Metica was chosen but StartMetica returns false, control falls through to StartMax with the
  // same consent.
  if (metica && StartMetica(consent)) return;
  if (metica) {
    // A Metica launch whose layer does not start would show no ads at all: run it on MAX.
    engine::Log::Warning("[AdsNetwork] Ads: Metica did not start this session; starting MAX instead");
    Journal::Record("Ads", "MeticaFallbackToMax", "");
  }
  StartMax(consent);
}

bool AdsManager::StartMetica(bool consent) {
  using namespace MeticaIntegration;
  ShowLogs(std::string("Starting Metica: ") + (consent ? "True" : "False"));
  // The hooks are in place before Initialize, so the layer can ask for consent and report revenue
  // from its first moment.
  MeticaAdsHooks::HasUserConsent = [consent] { return consent; };
  MeticaAdsHooks::OnAdRevenue = [](const AdRevenueInfo& info) {
    if (AnalyticsManager::Instance) AnalyticsManager::Instance->RevReport_Metica(info);
  };
  engine::Ref<AdsManager> self(this);
  int id = MeticaAdsManager::OnReady.Add([self] {
    if (self) self->OnMeticaReady();
  });
  // Stored before Initialize because OnMeticaReady needs the id to remove itself and could run as
  // soon as the layer starts.
  meticaReadyId_ = id;
  if (!MeticaAdsManager::Initialize()) {
    // Without this, a late ready event could attach the Metica banner handlers to a session that
    // runs on MAX.
    MeticaAdsManager::OnReady.Remove(id);
    return false;
  }
  // From here on MeticaActive can be true and the calls below go to Metica.
  g_meticaStarted = true;
  return true;
}

void AdsManager::OnMeticaReady() {
  using namespace MeticaIntegration;
  // Setup happens once; a second ready event would add the banner and rectangle handlers again.
  MeticaAdsManager::OnReady.Remove(meticaReadyId_);
  std::string group = AdNetworkMetica::GetUserGroup();
  engine::Log::Info(At("[AdsNetwork] Ads: METICA ready at %.1fs, Smart Floors group=") + group);
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->ReportMeticaUserGroup(group);
  auto& b = MeticaSdk::MeticaAdsCallbacks::Banner;
  b.OnAdLoadSuccess.Add([](const MeticaSdk::MeticaAd&) {
    OnMain([](AdsManager* m) { m->OnPrimaryBannerLoaded("FailOver call OnMeticaBannerLoaded"); });
  });
  b.OnAdLoadFailed.Add([](const MeticaSdk::MeticaAdError&) {
    OnMain([](AdsManager* m) {
      engine::Log::Info("FailOver call Metica banner failed to load");
      // Cleared before AdMob is asked, because AdmobManager::ShowBanner hands the request straight
      // back to this manager while the flag is set.
      m->isMaxBannerReady = false;
      if (AdmobManager::Instance) AdmobManager::Instance->ShowBanner();
    });
  });
  auto& r = MeticaSdk::MeticaAdsCallbacks::MRec;
  r.OnAdLoadSuccess.Add([](const MeticaSdk::MeticaAd&) { OnMain([](AdsManager* m) { m->_isRectBannerReady = true; }); });
  r.OnAdLoadFailed.Add([](const MeticaSdk::MeticaAdError&) { OnMain([](AdsManager* m) { m->_isRectBannerReady = false; }); });
}

void AdsManager::StartMax(bool consent) {
  engine::Ref<AdsManager> self(this);
  // Registered before InitializeSdk so that the event cannot be missed. The ad units are set up
  // from OnMaxReady, once the SDK can load ads.
  MaxSdkCallbacks::OnSdkInitializedEvent.Add([consent](MaxSdkBase::SdkConfiguration) {
    OnMain([consent](AdsManager* m) {
      ShowLogs(std::string("MAX SDK Initialized: ") + (consent ? "True" : "False"));
      m->OnMaxReady();
    });
  });
  MaxSdk::SetSdkKey(maxSdkKey);
  MaxSdk::SetVerboseLogging(AnalyticsManager::AreLogsEnabled());
  // Consent has to be set before InitializeSdk, so that the SDK and its mediated networks start
  // with the user's answer.
  MaxSdk::SetHasUserConsent(consent);
  MaxSdk::InitializeSdk();
}

void AdsManager::OnMaxReady() {
  engine::Log::Info(At("[AdsNetwork] Ads: MAX ready at %.1fs"));
  // Revenue listeners come first, before any load or banner creation below can lead to a payment.
  RegisterRevenue();
  SetupInterstitial();
  SetupRewarded();
  SetupBanner();
  SetupMRec();
  engine::Log::Info("[CountryCode] Max Country Code: " + MaxSdk::GetSdkConfiguration().CountryCode);
  engine::Log::Info("[CountryCode] System Country Code: " + AndroidRuntime::RegionCode());
  // Remembered for the rate-us level of later launches, which is chosen before MAX is ready.
  RateUsCountryConfig::GetCountryCode();
}

void AdsManager::RegisterRevenue() {
  // Revenue reports update the store: they run on the main thread.
  auto report = [](bool inter) {
    return [inter](const std::string& unit, const MaxSdkBase::AdInfo& info) {
      // The unit and info are copied into the posted call, because the references belong to the
      // SDK's callback and may not outlive it.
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

// Sets up a cycle that keeps an interstitial in stock: a failed load is retried after a delay, and
// a dismissed or failed show loads the next one. The first load comes last, when the listeners are
// in place.
void AdsManager::SetupInterstitial() {
  using I = MaxSdkCallbacks::Interstitial;
  I::OnAdLoadedEvent.Add([](const std::string&, const MaxSdkBase::AdInfo&) {
    OnMain([](AdsManager* m) {
      ShowLogs("Interstitial loaded");
      // A success ends the run of failures, so the next failure starts again at 2 s.
      m->_interstitialRetryAttempt = 0;
    });
  });
  I::OnAdLoadFailedEvent.Add([](const std::string&, const MaxSdkBase::ErrorInfo& e) {
    OnMain([e](AdsManager* m) {
      ShowLogs(m->interstitialAdUnitId + "InterstitialAdUnitId");
      ShowLogs("Checking Interstitial failed to load with error code: " + std::to_string(e.Code));
      ++m->_interstitialRetryAttempt;
      // The counter is raised first, so the first failure waits 2 s, the third 8 s and the sixth
      // and later ones 64 s.
      double delay = RetryDelaySeconds(m->_interstitialRetryAttempt);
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
      if (AnalyticsManager::Instance) AnalyticsManager::Instance->SendFailedInterEvent();
      // Clears the presence flag and makes the interstitial due again, cancelling the countdown
      // that was armed when MAX accepted the show.
      AdsCaller::InterstitialShowFailed();
      m->LoadInterstitial();
    });
  });
  I::OnAdDisplayedEvent.Add([](const std::string&, const MaxSdkBase::AdInfo&) {
    OnMain([](AdsManager*) {
      if (AnalyticsManager::Instance) AnalyticsManager::Instance->SendShowingInterApplovinEvent();
    });
  });
  I::OnAdHiddenEvent.Add([](const std::string&, const MaxSdkBase::AdInfo&) {
    OnMain([](AdsManager* m) {
      ShowLogs("Interstitial dismissed");
      m->LoadInterstitial();
      // AdsCaller listens to this and lets its countdown run on one second later.
      OnInterstitialHidden.Invoke();
    });
  });
  LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
  // Lets the callers share one entry point; the active layer decides which SDK does the loading.
  if (MeticaActive()) {
    MeticaIntegration::MeticaAdsManager::LoadInterstitial();
    return;
  }
  MaxSdk::LoadInterstitial(interstitialAdUnitId);
  ShowLogs(interstitialAdUnitId + "InterstitialAdUnitId");
}

bool AdsManager::IsInterstitialReady() {
  if (MeticaActive()) return MeticaIntegration::MeticaAdsManager::HasInterstitial(true);
  return MaxSdk::IsInterstitialReady(interstitialAdUnitId);
}

bool AdsManager::ShowInterstitial() {
  if (MeticaActive()) {
    using MeticaIntegration::MeticaAdsManager;
    if (!MeticaAdsManager::HasInterstitial(true)) {
      MeticaAdsManager::ShowInterstitial(InterstitialPlacement, nullptr);
      if (AnalyticsManager::Instance) AnalyticsManager::Instance->SendFailedInterEvent();
      return false;
    }
    AdsCaller::IsInterstitialAdPresent = true;
    MeticaAdsManager::ShowInterstitial(InterstitialPlacement, [](bool shown) {
      // Takes the place of MAX's hidden event, so the same listeners resume the pacing whichever
      // network showed the ad.
      if (shown) OnInterstitialHidden.Invoke();
    });
    if (AnalyticsManager::Instance) AnalyticsManager::Instance->SendShowingInterApplovinEvent();
    return true;
  }
  // Reported when MAX says it is on screen (OnAdDisplayedEvent) or that it failed.
  AdsCaller::IsInterstitialAdPresent = true;
  // Readiness is not checked here; AdsCaller::ShowInterstitialAd does that before calling. The
  // true result means that MAX was asked: a failed display arrives later through
  // OnAdDisplayFailedEvent.
  MaxSdk::ShowInterstitial(interstitialAdUnitId, InterstitialPlacement);
  return true;
}

// Works like the interstitial cycle, with its own retry counter, so failures of one format do not
// lengthen the delays of the other.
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
      double delay = RetryDelaySeconds(m->_rewardedRetryAttempt);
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
      // The ad never covered the game, so the flag set by ShowRewardedAd must go; while it is set,
      // AdsCaller holds interstitials back.
      AdsCaller::IsRewardedAdShowing = false;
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
      AdsCaller::IsRewardedAdShowing = false;
      m->LoadRewardedAd();
    });
  });
  R::OnAdReceivedRewardEvent.Add([](const std::string&, const MaxSdkBase::Reward&, const MaxSdkBase::AdInfo&) {
    OnMain([](AdsManager* m) {
      // The listener is registered once for all shows, so it takes the callback that
      // ShowRewardedAd stored for the current one.
      if (m->_onSuccess) m->_onSuccess(true);
      ShowLogs("Rewarded ad received reward");
    });
  });
  LoadRewardedAd();
}

void AdsManager::LoadRewardedAd() { MaxSdk::LoadRewardedAd(rewardedAdUnitId); }
bool AdsManager::IsRewardedAdAvailable() {
  if (MeticaActive()) return MeticaIntegration::MeticaAdsManager::HasRewarded(true);
  return MaxSdk::IsRewardedAdReady(rewardedAdUnitId);
}

void AdsManager::ShowRewardedAd(std::function<void(bool)> onSuccess) {
  // The MAX reward event reads this member. The Metica branch captures the callback directly
  // instead.
  _onSuccess = onSuccess;
  AdsCaller::IsInterstitialAdPresent = true;
  AdsCaller::IsRewardedAdShowing = true;  // until the network says it closed or failed
  if (MeticaActive()) {
    // On MAX this flag is set by the displayed event; the Metica branch sets it before the show.
    AppOpenAdCaller::IsInterstitialAdPresent = true;
    MeticaIntegration::MeticaAdsManager::ShowRewarded(
        RewardedPlacement,
        [onSuccess](bool earned) {
          // Only an earned reward is passed on. An ad closed early gives no callback, so callers
          // never receive false from here.
          if (earned && onSuccess) onSuccess(true);
        },
        [] {
          AdsCaller::IsRewardedAdShowing = false;
          ShowLogs("Rewarded ad dismissed");
        });
  } else {
    MaxSdk::ShowRewardedAd(rewardedAdUnitId, RewardedPlacement);
  }
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->SendShowingRewardedApplovinEvent();
}

void AdsManager::SetupBanner() {
  // With ads removed no banner is created and no handler registered, so no load event can bring
  // one up.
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
  // Zero alpha keeps the strip around the ad transparent, so the game stays visible there.
  MaxSdk::SetBannerBackgroundColor(bannerAdUnitId, {0, 0, 0, 0});
}

// Shared by both networks. The flag is set first so that AdMob defers to this banner from now on,
// and AdMob's own is hidden before this one shows because both use the bottom edge.
void AdsManager::OnPrimaryBannerLoaded(const char* log) {
  engine::Log::Info(log);
  isMaxBannerReady = true;
  if (AdmobManager::Instance) AdmobManager::Instance->HideBanner();
  ShowBanner();
}

void AdsManager::OnMaxBannerFailed(const std::string& codeName) {
  engine::Log::Info("FailOver call Banner ad failed to load with error code: " + codeName);
  // Must precede the AdMob call: with the flag still set, AdmobManager::ShowBanner would send the
  // request back here instead of showing its own banner.
  isMaxBannerReady = false;
  HideBanner();
  if (AdmobManager::Instance) AdmobManager::Instance->ShowBanner();
}

void AdsManager::ShowBanner() {
  if (PrefsData::AreAdsRemoved || AdsCaller::IsAppOpenShowing) return;
  // During a hold the request is noted and repeated when the hold ends. A request made under an
  // app-open ad is dropped above without a note.
  if (AdsCaller::IsBannerHeldBack) {
    AdsCaller::BannerAskedWhileHeld = true;
    return;
  }
  engine::Log::Info("FailOver call ShowBanner");
  if (MeticaActive()) MeticaIntegration::MeticaAdsManager::ShowBanner();
  else MaxSdk::ShowBanner(bannerAdUnitId);
}

// Checks neither the remove-ads state nor the hold, so a visible banner can be taken down in
// either situation.
void AdsManager::HideBanner() {
  engine::Log::Info("FailOver call HideBanner");
  if (MeticaActive()) MeticaIntegration::MeticaAdsManager::HideBanner();
  else MaxSdk::HideBanner(bannerAdUnitId);
}

void AdsManager::SetupMRec() {
  if (PrefsData::AreAdsRemoved) return;
  MaxSdk::CreateMRec(mRecAdUnitId, MaxSdkBase::AdViewPosition::Centered);
  // The rectangle is created on each call that gets this far, but its listeners are added once, so
  // an event is not handled twice.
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
      // A collapsed rectangle counts as not ready until another load succeeds.
      m->_isRectBannerReady = false;
    });
  });
  M::OnAdExpandedEvent.Add([](const std::string&, const MaxSdkBase::AdInfo&) {
    OnMain([](AdsManager*) { ShowLogs("Max simple banner is Expanded"); });
  });
}

void AdsManager::ShowMREC() {
  // Applies to showing alone; HideMREC works regardless, so a rectangle on screen can still be
  // removed.
  if (PrefsData::AreAdsRemoved) return;
  if (MeticaActive()) MeticaIntegration::MeticaAdsManager::ShowMRec();
  else MaxSdk::ShowMRec(mRecAdUnitId);
}
void AdsManager::HideMREC() {
  if (MeticaActive()) MeticaIntegration::MeticaAdsManager::HideMRec();
  else MaxSdk::HideMRec(mRecAdUnitId);
}

void Callbacks::OnCreated() { engine::World::Get().KeepAcrossLoads(sceneObject()); }

// The key and unit ids serve the MAX calls. The Metica branches pass placements or no argument
// naming a unit, so these values do not affect them.
SMK_REGISTER(AdsManager, "AdsManager") {
  SMK_FIELD(maxSdkKey);
  SMK_FIELD(interstitialAdUnitId);
  SMK_FIELD(rewardedAdUnitId);
  SMK_FIELD(bannerAdUnitId);
  SMK_FIELD(mRecAdUnitId);
}
SMK_REGISTER(Callbacks, "Callbacks") {}
