#pragma once
// Stand-in for Google Mobile Ads (AdMob): initialisation, ad requests with keywords and extras,
// interstitial, rewarded, app-open ads and banner views, their paid events, the app-state
// notifier and the main-thread executor. Ad callbacks arrive on the main thread; app-state
// changes arrive on the SDK's own thread (hand them over with MobileAdsEventExecutor). Every
// request (with its keywords and extras, "npa" included) is a journal row of the service "AdMob".
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/GoogleMobileAdsAdValue.h"
#include "sdk/SdkEvent.h"

namespace GoogleMobileAds::Api {

struct AdRequest {
  std::vector<std::string> Keywords;
  std::map<std::string, std::string> Extras;
};
struct AdError {
  int Code = 0;
  std::string Message;
  std::string GetMessage() const { return Message; }
};
using LoadAdError = AdError;
struct Reward {
  std::string Type = "coins";
  double Amount = 1;
};
struct AdSize {
  int Width = 320, Height = 50;
  static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);
  static AdSize MediumRectangle() { return {300, 250}; }
};
enum class AdPosition { Top, Bottom, Center, BottomLeft };
enum class AppState { Background, Foreground };
enum class ScreenOrientation { Portrait = 1, LandscapeLeft = 3 };

class MobileAds {
 public:
  static void Initialize(std::function<void()> onInitialized);
  static bool IsInitialized();
  struct Utils {
    static float GetDeviceScale();
  };
};

// Runs actions on the main thread at its next frame; safe from any thread.
class MobileAdsEventExecutor {
 public:
  static void ExecuteInUpdate(std::function<void()> action);
};

// The SDK's app-state notifier: Background / Foreground, delivered on the SDK's thread.
class AppStateEventNotifier {
 public:
  static inline SdkEvent<AppState> AppStateChanged;
};

class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  bool CanShowAd() const;
  void Destroy();
  std::function<void()> OnAdFullScreenContentClosed, OnAdFullScreenContentOpened, OnAdImpressionRecorded;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;
  std::function<void(const AdValue&)> OnAdPaid;
  const std::string& adUnitId() const { return unit_; }

 protected:
  void ShowWith(std::function<void(bool)> onClosed);
  std::string unit_;
  std::string key_;
  bool destroyed_ = false;
  std::function<void(bool)> closeHook_;
  template <class T, class F>
  friend void LoadFullScreenFriend(T*, F);

 public:
  // Sandbox plumbing for the loader.
  void SetIds(std::string unit, std::string key) {
    unit_ = std::move(unit);
    key_ = std::move(key);
  }
  const std::string& key() const { return key_; }
  std::function<void(bool)> TakeCloseHook() {
    auto h = std::move(closeHook_);
    closeHook_ = nullptr;
    return h;
  }
};

class InterstitialAd : public FullScreenAd {
 public:
  static void Load(const std::string& adUnitId, const AdRequest& request,
                   std::function<void(std::shared_ptr<InterstitialAd>, const LoadAdError*)> callback);
  void Show();
};

class RewardedAd : public FullScreenAd {
 public:
  static void Load(const std::string& adUnitId, const AdRequest& request,
                   std::function<void(std::shared_ptr<RewardedAd>, const LoadAdError*)> callback);
  void Show(std::function<void(const Reward&)> onUserEarnedReward);
};

class AppOpenAd : public FullScreenAd {
 public:
  static void Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                   std::function<void(std::shared_ptr<AppOpenAd>, const LoadAdError*)> callback);
  void Show();
};

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();
  bool IsShown() const;
  std::function<void()> OnBannerAdLoaded, OnAdImpressionRecorded, OnAdClicked, OnAdFullScreenContentOpened,
      OnAdFullScreenContentClosed;
  std::function<void(const LoadAdError&)> OnBannerAdLoadFailed;
  std::function<void(const AdValue&)> OnAdPaid;

 private:
  std::string unit_, key_;
  AdSize size_;
  bool destroyed_ = false;
};

// Sandbox plumbing: the engine's app-state changes fed to the notifier (on the SDK's thread).
void FeedAppState(bool foreground);

}  // namespace GoogleMobileAds::Api
