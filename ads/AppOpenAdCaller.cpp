/*
 * Keeps at most one app-open ad in _appOpenAd, together with the time it expires. A load request
 * drops the old ad, and its callback stores the new one and attaches the close, failure and
 * revenue handlers. A show request either presents a usable ad or starts a load for a later show.
 * While an ad is up, AdsCaller::IsAppOpenShowing is true and the banners are hidden; the close and
 * failure handlers lower the flag and call ShowBanner.
 */
#include "ads/AppOpenAdCaller.h"

#include <cstdio>

#include "ads/Ads.h"
#include "ads/AdmobManager.h"
#include "analytics/AnalyticsManager.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routines/Timers.h"
#include "sdk/AdSandbox.h"

using namespace GoogleMobileAds::Api;
using Torvik::Smackaroo::Scripts::Helpers::PrefsData;

bool AppOpenAdCaller::IsSplashSceneActive() {
  engine::Scene* s = engine::World::Get().activeScene();
  return s && s->name() == SplashSceneName;
}

void AppOpenAdCaller::InitAppOpen() {
  AnalyticsManager::ShowLogs("Initializing AppOpen...");
  engine::Log::Info("Initializing AppOpen ");
  if (PrefsData::AreAdsRemoved) return;
  // IsFirstLaunch is 0 until the first launch has been used up. ShowAppOpenAd makes the same test,
  // so whichever runs first sets it to 1 and skips its ad.
  if (PrefsData::IsFirstLaunch == 0) {
    PrefsData::IsFirstLaunch = 1;
    engine::Log::Info("First ever launch: App Open skipped on launch.");
    return;
  }
  RequestAndLoadAppOpenAd(true);
}

void AppOpenAdCaller::RequestAndLoadAppOpenAd(bool isLaunchRequest) {
  AnalyticsManager::ShowLogs("Requesting App Open ad.");
  // The old ad goes before the new load starts, so no ad is available until the callback succeeds;
  // a failed load leaves none.
  DestroyAppOpenAd();
  engine::Ref<AppOpenAdCaller> self(this);
  AppOpenAd::Load(appOpenID, static_cast<ScreenOrientation>(orientation), AdmobManager::CreateAdRequest(),
                  [self, isLaunchRequest](std::shared_ptr<AppOpenAd> ad, const LoadAdError* e) {
                    if (e) {
                      AnalyticsManager::ShowLogs("App open ad failed to load with error: " + e->GetMessage());
                      return;
                    }
                    if (!ad) {
                      AnalyticsManager::ShowLogs("App open ad failed to load.");
                      return;
                    }
                    // The component may be gone by the time the load finishes, so the handle is
                    // tested before any member is touched.
                    if (!self) return;
                    AnalyticsManager::ShowLogs("App Open ad loaded. Please background the app and return.");
                    self->_appOpenAd = ad;
                    // The expiry is on the AdSandbox::Now clock, the one IsAppOpenAdAvailable
                    // compares with: an ad loaded at 100 s expires at 21700 s.
                    self->_appOpenExpireTime = AdSandbox::Now() + kTimeoutSeconds;
                    // The close and failure handlers use only static state and Ads::Instance, so
                    // they still clear the flag if this component has been destroyed.
                    ad->OnAdFullScreenContentClosed = [] {
                      AnalyticsManager::ShowLogs("App open ad closed.");
                      AdsCaller::IsAppOpenShowing = false;
                      if (Ads::Instance) Ads::Instance->ShowBanner();
                    };
                    ad->OnAdFullScreenContentFailed = [](const AdError& err) {
                      AnalyticsManager::ShowLogs("App open ad failed to show with error: " + err.GetMessage());
                      AdsCaller::IsAppOpenShowing = false;
                      if (Ads::Instance) Ads::Instance->ShowBanner();
                    };
                    ad->OnAdPaid = [self](const AdValue& v) {
                      if (!self) return;
                      char buf[64];
                      // AdMob gives the value in millionths of the currency unit: 2500 is logged
                      // as 0.0025. The analytics call below gets the unconverted AdValue.
                      std::snprintf(buf, sizeof buf, "value: %g", v.Value / 1e6);
                      engine::Log::Info("AppOpen Revenue -> placement: " + self->_shownPlacement +
                                        ", scene: " + self->_shownScene + ", " + buf);
                      if (AnalyticsManager::Instance)
                        AnalyticsManager::Instance->RevReport_Admob(v, AppmetricaAnalytics::AdFormat::AppOpen, self->appOpenID,
                                                                    self->_shownPlacement, self->_shownScene);
                    };
                    if (isLaunchRequest) {
                      // The show is put on a timer instead of running inside the load callback.
                      // The scene is tested when the timer fires, so an ad that arrives as the
                      // splash ends stays cached.
                      engine::Timers::After(self.get(), 0, [self] {
                        if (!self) return;
                        if (IsSplashSceneActive()) {
                          engine::Log::Info("App open loaded during splash: showing on launch.");
                          self->ShowAppOpenAd(AppOpenPlacementLaunch);
                        } else {
                          engine::Log::Info("App open loaded after splash: not shown on launch, cached for foreground.");
                        }
                      });
                    }
                  });
}

bool AppOpenAdCaller::IsAppOpenAdAvailable() const {
  return _appOpenAd && _appOpenAd->CanShowAd() && AdSandbox::Now() < _appOpenExpireTime;
}

void AppOpenAdCaller::DestroyAppOpenAd() {
  if (_appOpenAd) _appOpenAd->Destroy();
  _appOpenAd.reset();
}

void AppOpenAdCaller::ShowAppOpenAd(const std::string& placementName) {
  if (PrefsData::AreAdsRemoved) return;
  if (PrefsData::IsFirstLaunch == 0) {
    PrefsData::IsFirstLaunch = 1;
    return;
  }
  if (!IsAppOpenAdAvailable()) {
    // Passing false means the loaded ad is only cached: this show request is dropped, and a later
    // one can use the ad.
    RequestAndLoadAppOpenAd(false);
    return;
  }
  AdsCaller::IsAppOpenShowing = true;
  if (Ads::Instance) {
    Ads::Instance->HideBanner();
    Ads::Instance->HideRectBanner();
  }
  // Stored before Show because the revenue handler reads the placement later, when the ad is paid.
  _shownPlacement = placementName;
  engine::Log::Info("AppOpen Show -> placement: " + placementName);
  _appOpenAd->Show();
}

SMK_REGISTER(AppOpenAdCaller, "AppOpenAdCaller") {
  SMK_FIELD(appOpenID);
  SMK_FIELD(orientation);
}
