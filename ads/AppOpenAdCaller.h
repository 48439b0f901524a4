#pragma once
// AdMob app-open ads: loaded at launch (shown at once while the splash scene is up) and shown
// when the app returns to the foreground. A loaded ad is usable for 6 hours. Skipped on the very
// first launch.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "sdk/GoogleMobileAds.h"

class AppOpenAdCaller : public engine::Behaviour {
  SMK_CLASS(AppOpenAdCaller, engine::Behaviour)
 public:
  std::string appOpenID;
  int orientation = 3;
  static inline bool IsInterstitialAdPresent = false;
  static constexpr const char* AppOpenPlacementLaunch = "Appopen_Launch";
  static constexpr const char* AppOpenPlacementStateChanged = "Appopen_StateChanged";
  static constexpr const char* SplashSceneName = "_Splash";
  static constexpr const char* SceneSplash = "Splash";
  static constexpr const char* SceneGameplay = "Gameplay";
  static constexpr double kTimeoutSeconds = 6 * 3600.0;
  std::string _shownPlacement = AppOpenPlacementStateChanged;
  std::string _shownScene = SceneSplash;
  double _appOpenExpireTime = 0;  // real seconds of the run

  void InitAppOpen();
  void ShowAppOpenAd() { ShowAppOpenAd(AppOpenPlacementStateChanged); }
  void ShowAppOpenAd(const std::string& placementName);
  void RequestAndLoadAppOpenAd(bool isLaunchRequest);
  bool IsAppOpenAdAvailable() const;
  void DestroyAppOpenAd();
  static bool IsSplashSceneActive();
  static std::string GetSceneLabel() { return IsSplashSceneActive() ? SceneSplash : SceneGameplay; }

 private:
  std::shared_ptr<GoogleMobileAds::Api::AppOpenAd> _appOpenAd;
};
