/*
 * Starts the Metica layer from its config asset and forwards the game's ad calls to one object per
 * format, all held in static state. Initialize checks the config and starts the network, whose
 * callback queues CreateAdUnits for the main thread; only then do the units exist and OnReady
 * fire. Until that point queries answer false, and a show request for an interstitial or rewarded
 * ad reports failure through its callbacks. Reset returns the layer to its unstarted state.
 */
#include "ads/metica/MeticaAdsManager.h"

#include "ads/metica/MeticaAdsLog.h"
#include "ads/metica/MeticaInitializer.h"
#include "ads/metica/ThreadDispatcher.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"

namespace MeticaIntegration {

namespace {
bool g_hooked = false;
}

// Drops the OnReady listeners too, so they must subscribe again before the next start. The config
// pointer is only cleared, since this class does not own the asset.
void MeticaAdsManager::Reset() {
  _config = nullptr;
  _network.reset();
  _interstitial.reset();
  _rewarded.reset();
  _banner.reset();
  _mrec.reset();
  IsReady = false;
  BannerStatus = MRecStatus = 0;
  OnReady.Clear();
  MeticaInitializer::Reset();
}

bool MeticaAdsManager::Initialize() {
  // The flag survives Reset, so repeated starts register a single reset hook.
  if (!g_hooked) {
    g_hooked = true;
    engine::World::Get().AddResetHook([] { Reset(); });
  }
  // The network object marks a started layer. A failed attempt leaves it null, so a later call
  // runs every check again.
  if (_network) return true;
  _config = engine::Resources::Load<MeticaAdsConfig>(MeticaAdsConfig::ResourceName);
  if (!_config) {
    MeticaAdsLog::LogError(
        "No MeticaAdsConfig in a Resources folder — no Metica ads will serve. Create one with Assets → Create → Metica → Ads Config.");
    return false;
  }
  MeticaAdsLog::Enabled = _config->Logging;
  if (!MeticaRemoteConfig::ShouldInitialize(*_config)) {
    MeticaAdsLog::Log("Remote switch is off — Metica will not initialize this session.");
    return false;
  }
  // Checked after the remote switch, so a switched-off session logs no credential error.
  std::string problem = _config->Problem();
  if (!problem.empty()) {
    MeticaAdsLog::LogError("MeticaAdsConfig: " + problem + " — no Metica ads will serve.");
    return false;
  }
  _network = std::make_unique<AdNetworkMetica>();
  // True is returned before any unit exists; callers wait for IsReady or OnReady.
  _network->Initialize(_config->MaxSdkKey, [] { ThreadDispatcher::Enqueue(CreateAdUnits); });
  return true;
}

bool MeticaAdsManager::CanInitialize() {
  if (_network) return true;
  const MeticaAdsConfig* config = engine::Resources::Load<MeticaAdsConfig>(MeticaAdsConfig::ResourceName);
  return config && MeticaRemoteConfig::ShouldInitialize(*config) && config->Problem().empty();
}

void MeticaAdsManager::CreateAdUnits() {
  // A queued call may run after Reset, when the config is null, or a second time, when the
  // interstitial already exists.
  if (!_config || _interstitial) return;
  _interstitial = std::make_unique<MeticaInterstitial>();
  _interstitial->Initialize(_config->Interstitial());
  _rewarded = std::make_unique<MeticaRewarded>();
  _rewarded->Initialize(_config->Rewarded());
  if (!_config->Banner().empty()) {
    _banner = std::make_unique<MeticaBanner>();
    // Set before Initialize, which receives only the ad-unit id.
    _banner->bannerInfo.BannerPosition = _config->BannerPosition;
    _banner->Initialize(_config->Banner());
  }
  if (!_config->MRec().empty()) {
    _mrec = std::make_unique<MeticaMRec>();
    _mrec->bannerInfo.MrecPosition = _config->MRecPosition;
    _mrec->bannerInfo.MrecOffset = _config->MRecOffset;
    _mrec->Initialize(_config->MRec());
  }
  // Set before OnReady fires, so listeners already see the layer as ready.
  IsReady = true;
  MeticaAdsLog::Log("Metica ads ready");
  OnReady.Invoke();
}

bool MeticaAdsManager::HasInterstitial(bool doRequest) { return _interstitial && _interstitial->HasInterstitial(doRequest); }
void MeticaAdsManager::LoadInterstitial() {
  if (_interstitial && !_interstitial->HasInterstitial(false)) _interstitial->LoadInterstitial();
}
void MeticaAdsManager::ShowInterstitial(const std::string& placement, std::function<void(bool)> onClosed) {
  if (HasInterstitial(true)) {
    _interstitial->ShowInterstitial(placement, [onClosed] {
      if (onClosed) onClosed(true);
    });
    return;
  }
  MeticaAdsLog::Log("No interstitial ready for '" + placement + "'");
  // Without a ready ad the callback runs before this method returns.
  if (onClosed) onClosed(false);
}
bool MeticaAdsManager::HasRewarded(bool doRequest) { return _rewarded && _rewarded->HasRewarded(doRequest); }
void MeticaAdsManager::ShowRewarded(const std::string& placement, std::function<void(bool)> onComplete,
                                    std::function<void()> onClosed) {
  if (HasRewarded(true)) {
    _rewarded->ShowRewarded(placement, onComplete, onClosed);
    return;
  }
  MeticaAdsLog::Log("No rewarded ad ready for '" + placement + "'");
  if (onComplete) onComplete(false);
  if (onClosed) onClosed();
}
void MeticaAdsManager::ShowBanner() {
  // The request is recorded even when no banner is available yet.
  BannerStatus = 1;
  if (_banner && _banner->HasBanner()) _banner->ShowBanner();
}
void MeticaAdsManager::HideBanner() {
  BannerStatus = 0;
  if (_banner) _banner->HideBanner();
}
void MeticaAdsManager::ShowMRec() {
  MRecStatus = 1;
  if (_mrec && _mrec->HasMRec()) _mrec->ShowMRec();
}
void MeticaAdsManager::HideMRec() {
  MRecStatus = 0;
  if (_mrec) _mrec->HideMRec();
}

}  // namespace MeticaIntegration
