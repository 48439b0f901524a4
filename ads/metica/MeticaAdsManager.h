#pragma once
// The Metica layer's entry point: validates the config, starts the network, creates one unit per
// format and routes the game's shows, hides and queries to them.
#include <functional>
#include <memory>
#include <string>

#include "ads/metica/AdNetworkMetica.h"
#include "ads/metica/MeticaAdsConfig.h"
#include "ads/metica/MeticaBanner.h"
#include "ads/metica/MeticaInterstitial.h"
#include "ads/metica/MeticaMRec.h"
#include "ads/metica/MeticaRewarded.h"
#include "sdk/SdkEvent.h"

namespace MeticaIntegration {

class MeticaAdsManager {
 public:
  // False when this session will not start Metica (no config, remote switch off, bad config).
  static bool Initialize();
  // Whether Initialize would start the layer this session (config found and usable, remote
  // switch on); logs nothing.
  static bool CanInitialize();
  static inline SdkEvent<> OnReady;
  static inline bool IsReady = false;
  static inline int BannerStatus = 0;
  static inline int MRecStatus = 0;

  static bool HasInterstitial(bool doRequest);
  static void LoadInterstitial();
  static void ShowInterstitial(const std::string& placement, std::function<void(bool)> onClosed);
  static bool HasRewarded(bool doRequest);
  static void ShowRewarded(const std::string& placement, std::function<void(bool)> onComplete, std::function<void()> onClosed);
  static void ShowBanner();
  static void HideBanner();
  static void ShowMRec();
  static void HideMRec();

  static void CreateAdUnits();
  static void Reset();
  static MeticaInterstitial* Interstitial() { return _interstitial.get(); }
  static MeticaRewarded* Rewarded() { return _rewarded.get(); }

 private:
  static inline MeticaAdsConfig* _config = nullptr;
  static inline std::unique_ptr<AdNetworkMetica> _network;
  static inline std::unique_ptr<MeticaInterstitial> _interstitial;
  static inline std::unique_ptr<MeticaRewarded> _rewarded;
  static inline std::unique_ptr<MeticaBanner> _banner;
  static inline std::unique_ptr<MeticaMRec> _mrec;
};

}  // namespace MeticaIntegration
