// The four Metica ad units.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/metica/MeticaAdsHooks.h"
#include "ads/metica/MeticaAdsLog.h"
#include "ads/metica/MeticaAdsManager.h"
#include "ads/metica/MeticaAdsRunner.h"
#include "ads/metica/ThreadDispatcher.h"
#include "engine/core/Screen.h"
#include "sdk/Journal.h"
#include "sdk/MeticaSdk.h"

namespace MeticaIntegration {

namespace {
using MeticaSdk::Metica;
using MeticaSdk::MeticaAdsCallbacks;

// Builds the revenue log line. A line longer than the buffer is cut at 511 characters instead of
// overflowing. When withPlacement is false the placement argument is ignored.
std::string Fmt4(const char* what, const MeticaSdk::MeticaAd& ad, const std::string& placement, bool withPlacement) {
  char buf[512];
  if (withPlacement)
    std::snprintf(buf, sizeof buf, "%s revenue paid - AdUnit: %s, Revenue: %g, Network: %s, Placement: %s", what,
                  ad.adUnitId.c_str(), ad.revenue, ad.networkName.c_str(), placement.c_str());
  else
    std::snprintf(buf, sizeof buf, "%s revenue paid - AdUnit: %s, Revenue: %g, Network: %s", what, ad.adUnitId.c_str(),
                  ad.revenue, ad.networkName.c_str());
  return buf;
}
// Builds the record handed to analytics. The payload is whatever AdNetworkMetica holds at the
// moment of the call, and a missing network name becomes "Unknown" so the field is never blank.
AdRevenueInfo Record(AdFormat f, const MeticaSdk::MeticaAd& ad, const std::string& placement) {
  AdRevenueInfo r;
  r.Format = f;
  r.NetworkName = ad.networkName.empty() ? "Unknown" : ad.networkName;
  r.AdUnitId = ad.adUnitId;
  r.Revenue = ad.revenue;
  r.Placement = placement;
  r.Payload = AdNetworkMetica::RevenuePayload;
  return r;
}
}  // namespace

// Interstitial ---------------------------------------------------------------------------------

double MeticaInterstitial::RetryDelay(int attempt) { return std::pow(2.0, std::min(attempt, 6)); }

// Call once per unit: each call adds another set of callbacks, and none are removed here. An empty
// id registers nothing and loads nothing.
void MeticaInterstitial::Initialize(const std::string& id) {
  adUnitId = id;
  if (IsAdUnitEmpty()) return;
  auto& c = MeticaAdsCallbacks::Interstitial;
  // The callback lists are static and shared by all units of the format, so each callback carries
  // its own copy of the id and ignores events for other units.
  std::string unit = id;
  // Load reactions and revenue run on the SDK's thread; the unit lives as long as the process.
  c.OnAdLoadSuccess.Add([this, unit](const MeticaSdk::MeticaAd& ad) {
    if (ad.adUnitId != unit) return;
    retryAttempt = 0;
    MeticaAdsLog::Log("Interstitial loaded");
  });
  c.OnAdLoadFailed.Add([this, unit](const MeticaSdk::MeticaAdError& e) {
    if (e.adUnitId != unit) return;
    retryAttempt += 1;
    // The counter is raised first, so the first failure waits 2 s, the second 4 s, and the sixth
    // and later ones 64 s. A successful load sets it back to 0.
    double delay = RetryDelay(retryAttempt);
    Journal::Record("Ads", "RetryScheduled", "Metica Interstitial", {{"attempt", retryAttempt}, {"delaySeconds", delay}});
    DelayedActionManager::Add([this] { LoadInterstitial(); }, static_cast<float>(delay), "MeticaInterstitialRetry");
    MeticaAdsLog::LogError("Interstitial failed to load");
  });
  c.OnAdHidden.Add([this, unit](const MeticaSdk::MeticaAd& ad) {
    if (ad.adUnitId != unit) return;
    ThreadDispatcher::Enqueue([this] {
      // The next ad is requested before the game is told, so loading is already under way while
      // the close callback runs.
      LoadInterstitial();
      // Runs a copy, because the callback may show another interstitial and so replace onAdClosed
      // while it is still executing.
      auto closed = onAdClosed;
      if (closed) closed();
      MeticaAdsLog::Log("Interstitial dismissed");
    });
  });
  c.OnAdRevenuePaid.Add([unit](const MeticaSdk::MeticaAd& ad) {
    if (ad.adUnitId != unit) return;
    MeticaAdsLog::Log(Fmt4("Interstitial", ad, ad.placementTag, true));
    MeticaAdsHooks::ReportRevenue(Record(AdFormat::Interstitial, ad, ad.placementTag));
  });
  LoadInterstitial();
}

void MeticaInterstitial::LoadInterstitial() {
  if (!IsAdUnitEmpty()) Metica::LoadInterstitial(adUnitId);
}

// Answers for this moment only. With doRequest a missing ad starts loading, but this call still
// returns false; the caller has to ask again later.
bool MeticaInterstitial::HasInterstitial(bool doRequest) {
  if (IsAdUnitEmpty()) return false;
  bool ready = Metica::IsInterstitialReady(adUnitId);
  if (!ready && doRequest) LoadInterstitial();
  return ready;
}

void MeticaInterstitial::ShowInterstitial(const std::string& placement, std::function<void()> onClosed) {
  placementName = placement;
  // Set before the SDK is asked to show, because the hidden callback reads it.
  onAdClosed = std::move(onClosed);
  Metica::ShowInterstitial(adUnitId);
}

// Rewarded -------------------------------------------------------------------------------------

void MeticaRewarded::Initialize(const std::string& id) {
  adUnitId = id;
  if (IsAdUnitEmpty()) return;
  auto& c = MeticaAdsCallbacks::Rewarded;
  std::string unit = id;
  c.OnAdLoadSuccess.Add([this, unit](const MeticaSdk::MeticaAd& ad) {
    if (ad.adUnitId != unit) return;
    // The load state of rewarded ads changes only in tasks queued to the main thread, so these
    // fields need no lock between the load callbacks.
    ThreadDispatcher::Enqueue([this] {
      retryAttempt = 0;
      requestAdOnFail = true;
      MeticaAdsLog::Log("Rewarded ad loaded");
    });
  });
  c.OnAdLoadFailed.Add([this, unit](const MeticaSdk::MeticaAdError& e) {
    if (e.adUnitId != unit) return;
    ThreadDispatcher::Enqueue([this] {
      if (!requestAdOnFail) return;
      retryAttempt += 1;
      requestAdOnFail = false;
      double delay = MeticaInterstitial::RetryDelay(retryAttempt);
      Journal::Record("Ads", "RetryScheduled", "Metica Rewarded", {{"attempt", retryAttempt}, {"delaySeconds", delay}});
      MeticaAdsRunner::RunAfter([this] { LoadRewarded(); }, static_cast<float>(delay));
      char buf[96];
      std::snprintf(buf, sizeof buf, "Rewarded ad failed to load. Retrying in %.2gs", delay);
      MeticaAdsLog::LogWarning(buf);
    });
  });
  // Shared end of a show, used when the ad is hidden and when it fails to show. The callback is
  // moved out and the member cleared before the call, so a second end event finds nothing to run,
  // and a callback that starts a new show keeps the onAdClosed it has just set.
  auto closeOnce = [this] {
    LoadRewarded();
    auto closed = std::move(onAdClosed);
    onAdClosed = nullptr;
    if (closed) closed();
  };
  c.OnAdHidden.Add([unit, closeOnce](const MeticaSdk::MeticaAd& ad) {
    if (ad.adUnitId != unit) return;
    ThreadDispatcher::Enqueue([closeOnce] {
      closeOnce();
      MeticaAdsLog::Log("Rewarded_Ad hidden");
    });
  });
  c.OnAdShowFailed.Add([unit, closeOnce](const MeticaSdk::MeticaAd& ad, const MeticaSdk::MeticaAdError&) {
    if (ad.adUnitId != unit) return;
    ThreadDispatcher::Enqueue(closeOnce);
  });
  c.OnAdRewarded.Add([this, unit](const MeticaSdk::MeticaAd& ad) {
    if (ad.adUnitId != unit) return;
    ThreadDispatcher::Enqueue([this] {
      // Only true is passed here. A close without a reward reaches the caller through onAdClosed
      // alone.
      if (onRewardComplete) onRewardComplete(true);
      MeticaAdsLog::Log("Rewarded-Ad-Reward rewarded");
    });
  });
  c.OnAdRevenuePaid.Add([this, unit](const MeticaSdk::MeticaAd& ad) {
    if (ad.adUnitId != unit) return;
    // An event without a tag is credited to the placement of the latest ShowRewarded call.
    std::string placement = ad.placementTag.empty() ? placementName : ad.placementTag;
    MeticaAdsLog::Log(Fmt4("Rewarded", ad, placement, true));
    MeticaAdsHooks::ReportRevenue(Record(AdFormat::Rewarded, ad, placement));
  });
  LoadRewarded();
}

void MeticaRewarded::LoadRewarded() {
  if (!IsAdUnitEmpty()) Metica::LoadRewarded(adUnitId);
}

bool MeticaRewarded::HasRewarded(bool doRequest) {
  if (IsAdUnitEmpty()) return false;
  bool ready = Metica::IsRewardedReady(adUnitId);
  if (!ready && doRequest) LoadRewarded();
  return ready;
}

void MeticaRewarded::ShowRewarded(const std::string& placement, std::function<void(bool)> onRewarded,
                                  std::function<void()> onClosed) {
  placementName = placement;
  // Both callbacks are in place before the show begins, since the reward and close events look
  // them up when they arrive.
  onRewardComplete = std::move(onRewarded);
  onAdClosed = std::move(onClosed);
  Metica::ShowRewarded(adUnitId, placement);
}

// Banner ---------------------------------------------------------------------------------------

int MeticaBanner::PositionCode(MeticaIntegration::BannerPosition p) {
  // The codes count a 3 by 3 grid row by row from the top left, row * 3 + column: Center is 1 * 3
  // + 1 = 4 and BottomRight is 2 * 3 + 2 = 8.
  switch (p) {
    case BannerPosition::Top: return 1;
    case BannerPosition::TopLeft: return 0;
    case BannerPosition::TopRight: return 2;
    case BannerPosition::Center: return 4;
    case BannerPosition::Bottom: return 7;
    case BannerPosition::BottomLeft: return 6;
    case BannerPosition::BottomRight: return 8;
  }
  // A value outside the enum, for instance from bad scene data, lands at the bottom centre.
  return 7;
}

// Registers the callbacks before creating the banner, so the first load result cannot be missed.
// An empty id stops here, with no callbacks and no banner.
void MeticaBanner::Initialize(const std::string& id) {
  adUnitId = id;
  if (id.empty()) {
    MeticaAdsLog::LogError("Initialize: Banner ad unit is empty");
    return;
  }
  auto& c = MeticaAdsCallbacks::Banner;
  std::string unit = id;
  c.OnAdLoadSuccess.Add([this, unit](const MeticaSdk::MeticaAd& ad) {
    if (ad.adUnitId != unit) return;
    ThreadDispatcher::Enqueue([this] {
      hasBanner = true;
      isLoading = false;
      MeticaAdsLog::Log("Banner loaded");
      SetBannerAutoRefreshStatus(AutoRefresh::Enabled);
      // The wish may have changed while the load ran, so the status is read now: 1 shows the
      // banner through the manager, any other value keeps it hidden.
      if (MeticaAdsManager::BannerStatus == 1) MeticaAdsManager::ShowBanner();
      else HideBanner();
    });
  });
  c.OnAdLoadFailed.Add([this, unit](const MeticaSdk::MeticaAdError& e) {
    if (e.adUnitId != unit) return;
    ThreadDispatcher::Enqueue([this] {
      // Clearing isLoading lets the next LoadBanner through; left set, it would turn every later
      // request into a warning.
      hasBanner = isLoading = _isBannerActive = false;
      SetBannerAutoRefreshStatus(AutoRefresh::Disabled);
      HideBanner();
      MeticaAdsLog::LogError("Banner failed to load");
      // A load the game started while a retry waited fails into the same retry: one chain.
      if (retryPending) return;
      retryPending = true;
      Journal::Record("Ads", "RetryScheduled", "Metica Banner", {{"delaySeconds", 3}});
      MeticaAdsRunner::RunAfter([this] {
        // Cleared before the new attempt, so that if it fails too, the failure can schedule the
        // next retry.
        retryPending = false;
        // Read after the 3 s wait: a banner the game has hidden in the meantime is not brought
        // back.
        if (MeticaAdsManager::BannerStatus == 1) MeticaAdsManager::ShowBanner();
      }, 3.0f);
    });
  });
  c.OnAdRevenuePaid.Add([this, unit](const MeticaSdk::MeticaAd& ad) {
    if (ad.adUnitId != unit) return;
    // The ad is captured by value because the task runs after the SDK callback, and its reference,
    // may be gone.
    ThreadDispatcher::Enqueue([this, ad] {
      MeticaAdsLog::Log(Fmt4("Banner", ad, "", false));
      // The placement field carries the banner size here, since this format is shown without a
      // placement name.
      MeticaAdsHooks::ReportRevenue(Record(AdFormat::Banner, ad, bannerInfo.bannerSize == BannerSize::Banner ? "Banner" : "Leaderboard"));
    });
  });
  c.OnAdClicked.Add([unit](const MeticaSdk::MeticaAd& ad) {
    if (ad.adUnitId != unit) return;
    ThreadDispatcher::Enqueue([] {
      MeticaAdsHooks::ReportAdClicked();
      MeticaAdsLog::Log("Banner clicked");
    });
  });
  // Creation counts as the first load. With the flag already set, a HasBanner call made before the
  // result arrives does not request a second one.
  isLoading = true;
  int code = PositionCode(bannerInfo.BannerPosition);
  Metica::CreateBanner(id, code);
  Metica::SetBannerWidth(id, 320);
  SetBannerAutoRefreshStatus(AutoRefresh::Enabled);
  MeticaAdsLog::Log("Banner is creating with size Banner at " + std::to_string(code));
}

// Not a plain query: without a loaded banner it also starts a load, and still returns false for
// this call.
bool MeticaBanner::HasBanner() {
  if (!hasBanner) LoadBanner();
  return hasBanner;
}

void MeticaBanner::LoadBanner() {
  if (isLoading) {
    MeticaAdsLog::LogWarning("Banner is already loading");
    return;
  }
  isLoading = true;
  MeticaAdsLog::Log("Banner is loading");
  Metica::LoadBanner(adUnitId);
}

void MeticaBanner::ShowBanner() {
  MeticaAdsLog::Log("Banner is showing");
  // Records what was last asked for, not whether a banner is visible on screen.
  _isBannerActive = true;
  Metica::ShowBanner(adUnitId);
}

void MeticaBanner::HideBanner() {
  MeticaAdsLog::Log("Banner is hidden");
  _isBannerActive = false;
  Metica::HideBanner(adUnitId);
}

void MeticaBanner::SetBannerAutoRefreshStatus(AutoRefresh value) {
  // Repeated requests for the same state stop here, so the SDK hears only of changes. Any value
  // other than Enabled stops the refresh.
  if (refreshStatus == value) return;
  refreshStatus = value;
  MeticaAdsLog::LogWarning(std::string("BANNER REFRESH : ") + (value == AutoRefresh::Enabled ? "Enabled" : value == AutoRefresh::Disabled ? "Disabled" : "NotSet"));
  if (value == AutoRefresh::Enabled) Metica::StartBannerAutoRefresh(adUnitId);
  else Metica::StopBannerAutoRefresh(adUnitId);
}

// MREC -----------------------------------------------------------------------------------------

int MeticaMRec::PositionCode(MRecPosition p) {
  // Same grid codes as the banner, with the middle row filled in: CenterLeft is 1 * 3 + 0 = 3 and
  // CenterRight is 5.
  switch (p) {
    case MRecPosition::Top: return 1;
    case MRecPosition::TopLeft: return 0;
    case MRecPosition::TopRight: return 2;
    case MRecPosition::Center: return 4;
    case MRecPosition::CenterLeft: return 3;
    case MRecPosition::CenterRight: return 5;
    case MRecPosition::Bottom: return 7;
    case MRecPosition::BottomLeft: return 6;
    case MRecPosition::BottomRight: return 8;
  }
  return 7;
}

// Turns a grid position plus offset into coordinates in density-independent units, by sharing out
// the space left around a 300 by 250 ad. For 1080 by 1920 pixels at density 3 the free space is 60
// by 390; BottomRight with offset (10, -20) gives x = 70, clamped to 60, and y = 370.
engine::Vec2 MeticaMRec::Coordinates(MRecPosition p, engine::Vec2 offset, float w, float h, float density) {
  float freeW = w / density - 300, freeH = h / density - 250;
  int column = 1, row = 1;
  switch (p) {
    case MRecPosition::TopLeft: case MRecPosition::CenterLeft: case MRecPosition::BottomLeft: column = 0; break;
    case MRecPosition::TopRight: case MRecPosition::CenterRight: case MRecPosition::BottomRight: column = 2; break;
    default: column = 1;
  }
  switch (p) {
    case MRecPosition::Top: case MRecPosition::TopLeft: case MRecPosition::TopRight: row = 0; break;
    case MRecPosition::Bottom: case MRecPosition::BottomLeft: case MRecPosition::BottomRight: row = 2; break;
    default: row = 1;
  }
  float x = offset.x + freeW * column * 0.5f, y = offset.y + freeH * row * 0.5f;
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. On
  // a screen narrower than the ad, x becomes 0.
  x = std::clamp(x, 0.0f, std::max(freeW, 0.0f));
  y = std::clamp(y, 0.0f, std::max(freeH, 0.0f));
  return {x, y};
}

float MeticaMRec::Density() {
  // Worked out on first use and then kept, so a later dpi change has no effect. 480 dpi gives 3;
  // an unknown dpi of 0 gives 1.
  if (_density <= 0) _density = engine::Screen::dpi > 0 ? engine::Screen::dpi / 160.0f : 1.0f;
  return _density;
}

void MeticaMRec::Initialize(const std::string& id) {
  adUnitId = id;
  if (id.empty()) {
    MeticaAdsLog::LogError("Initialize: MRec ad unit is empty");
    return;
  }
  auto& c = MeticaAdsCallbacks::MRec;
  std::string unit = id;
  c.OnAdLoadSuccess.Add([this, unit](const MeticaSdk::MeticaAd& ad) {
    if (ad.adUnitId != unit) return;
    ThreadDispatcher::Enqueue([this] {
      hasMrec = true;
      isLoading = false;
      MeticaAdsLog::Log("MRec IS LOADED");
      SetMRecAutoRefreshStatus(AutoRefresh::Enabled);
      // As with the banner, the wish is read when the load ends, so an MREC no longer wanted stays
      // hidden.
      if (MeticaAdsManager::MRecStatus == 1) MeticaAdsManager::ShowMRec();
      else HideMRec();
    });
  });
  c.OnAdLoadFailed.Add([this, unit](const MeticaSdk::MeticaAdError& e) {
    if (e.adUnitId != unit) return;
    ThreadDispatcher::Enqueue([this] {
      hasMrec = isLoading = false;
      SetMRecAutoRefreshStatus(AutoRefresh::Disabled);
      HideMRec();
      MeticaAdsLog::LogError("MRec failed to load");
      MeticaAdsRunner::RunAfter([] {
        // Checked when the wait ends, not when the load failed, so leaving the screen that wanted
        // the MREC within 3 s cancels the attempt.
        if (MeticaAdsManager::MRecStatus == 1) MeticaAdsManager::ShowMRec();
      }, 3.0f);
    });
  });
  c.OnAdRevenuePaid.Add([unit](const MeticaSdk::MeticaAd& ad) {
    if (ad.adUnitId != unit) return;
    // Copies the ad into the task, which outlives the callback's reference.
    ThreadDispatcher::Enqueue([ad] {
      MeticaAdsLog::Log(Fmt4("MRec", ad, "", false));
      MeticaAdsHooks::ReportRevenue(Record(AdFormat::MRec, ad, "none"));
    });
  });
  c.OnAdClicked.Add([unit](const MeticaSdk::MeticaAd& ad) {
    if (ad.adUnitId != unit) return;
    ThreadDispatcher::Enqueue([] {
      MeticaAdsHooks::ReportAdClicked();
      MeticaAdsLog::Log("MRec ad clicked");
    });
  });
  isLoading = true;
  engine::Vec2 off = bannerInfo.MrecOffset;
  // Compares the squared length, so an offset shorter than 0.00001 counts as none. A real offset
  // needs explicit coordinates, because the position codes cannot carry one; otherwise the SDK
  // places the ad by code. bannerInfo must be filled in before this point.
  if (off.x * off.x + off.y * off.y >= 1e-10f) {
    engine::Vec2 xy = Coordinates(bannerInfo.MrecPosition, off, static_cast<float>(engine::Screen::width),
                                  static_cast<float>(engine::Screen::height), Density());
    Metica::CreateMRec(id, xy.x, xy.y);
  } else {
    Metica::CreateMRec(id, PositionCode(bannerInfo.MrecPosition));
  }
  MeticaAdsLog::Log("MRec IS CREATED & LOADING");
}

bool MeticaMRec::HasMRec() {
  // Starts a load as a side effect when no ad is held; the result shows up in a later call.
  if (!hasMrec) LoadMRec();
  return hasMrec;
}
void MeticaMRec::LoadMRec() {
  // One load at a time. The flag falls again in the load callbacks' main-thread tasks, so a
  // request made before they run is refused.
  if (isLoading) {
    MeticaAdsLog::LogWarning("MRec IS ALREADY LOADING");
    return;
  }
  isLoading = true;
  MeticaAdsLog::LogWarning("MRec IS LOADING");
  Metica::LoadMRec(adUnitId);
}
void MeticaMRec::ShowMRec() {
  MeticaAdsLog::Log("MRec IS SHOWING");
  Metica::ShowMRec(adUnitId);
}
void MeticaMRec::HideMRec() {
  MeticaAdsLog::Log("MRec IS HIDDEN");
  Metica::HideMRec(adUnitId);
}
void MeticaMRec::SetMRecAutoRefreshStatus(AutoRefresh value) {
  // Lets the load callbacks set the state each time without restarting a refresh that is already
  // running.
  if (refreshStatus == value) return;
  refreshStatus = value;
  MeticaAdsLog::LogWarning(std::string("MRec REFRESH : ") + (value == AutoRefresh::Enabled ? "Enabled" : value == AutoRefresh::Disabled ? "Disabled" : "NotSet"));
  if (value == AutoRefresh::Enabled) Metica::StartMRecAutoRefresh(adUnitId);
  else Metica::StopMRecAutoRefresh(adUnitId);
}

}  // namespace MeticaIntegration
