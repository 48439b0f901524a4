/*
 * Simulates full-screen ads and banners by giving each ad object its own key in SandboxAdUnits and
 * passing that unit's hooks on to the object's callbacks. A load sets the hooks and then starts
 * the unit; showing, hiding, readiness and destruction go by the same key. The ads share one
 * State, which also holds callbacks waiting for initialization and a mutex-guarded queue of
 * actions that a system in the Routines phase runs. A world reset clears this state and the
 * app-state subscribers.
 */
#include "sdk/GoogleMobileAds.h"

#include <deque>
#include <mutex>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "sdk/AdSandbox.h"
#include "sdk/Journal.h"
#include "sdk/SandboxAdUnits.h"

namespace GoogleMobileAds::Api {

namespace {
constexpr const char* kService = "AdMob";
using Format = SandboxAdUnits::Format;

struct State {
  SandboxAdUnits units{kService, &AdSandbox::Settings::admob, false};
  bool initStarted = false, initialized = false, hooked = false;
  std::vector<std::function<void()>> initWaiters;
  std::mutex execMutex;
  std::deque<std::function<void()>> exec;
  // Shared by full-screen ads and banners and not set back by a reset, so two ads with the same
  // unit id still get different keys, such as "id#1" and "id#2".
  int serial = 0;
};
State& S() {
  // Allocated and never deleted, so no destructor runs at exit and late calls still find the mutex
  // and queue alive.
  static State* s = new State();
  if (!s->hooked) {
    s->hooked = true;
    engine::World::Get().AddSystem(engine::Phase::Routines, [] {
      std::deque<std::function<void()>> now;
      {
        std::lock_guard<std::mutex> lock(S().execMutex);
        // The queue is swapped out under the lock and run without it. An action may therefore call
        // ExecuteInUpdate without deadlock, and what it adds waits for the system's next run.
        now.swap(S().exec);
      }
      for (auto& fn : now) fn();
    });
    engine::World::Get().AddResetHook([] {
      // Comes before the clearing and before execMutex is taken, because work on the service
      // thread may call ExecuteInUpdate, which needs that mutex.
      AdSandbox::FlushServiceThread();
      State& st = S();
      st.units.Reset();
      st.initStarted = st.initialized = false;
      st.initWaiters.clear();
      std::lock_guard<std::mutex> lock(st.execMutex);
      st.exec.clear();
      AppStateEventNotifier::AppStateChanged.Clear();
    });
  }
  return *s;
}

nlohmann::json RequestArgs(const AdRequest& r) {
  nlohmann::json extras = nlohmann::json::object();
  for (const auto& [k, v] : r.Extras) extras[k] = v;
  return {{"keywords", r.Keywords}, {"extras", extras}};
}

AdValue Value(double revenueUsd) {
  AdValue v;
  v.Precision = AdValue::PrecisionType::Precise;
  // The value is in millionths of a dollar. Adding 0.5 makes the truncating cast round to nearest:
  // 0.0000016 dollars is 1.6 and becomes 2.
  v.Value = static_cast<int64_t>(revenueUsd * 1e6 + 0.5);
  v.CurrencyCode = "USD";
  return v;
}

// Shared load path of the three full-screen formats. It creates the ad, ties its callbacks to the
// unit's hooks and starts the load; the caller gets the ad only through the callback, or a null ad
// with an error.
template <class T>
void LoadFullScreen(const std::string& unit, Format f, const AdRequest& request,
                    std::function<void(std::shared_ptr<T>, const LoadAdError*)> callback) {
  State& s = S();
  auto ad = std::make_shared<T>();
  ad->SetIds(unit, unit + "#" + std::to_string(++s.serial));
  nlohmann::json args = RequestArgs(request);
  args["adUnitId"] = unit;
  Journal::Record(kService, std::string("Request") + SandboxAdUnits::FormatName(f), unit, args);
  std::weak_ptr<T> weak = ad;
  SandboxAdUnits::Hooks h;
  // This hook holds the ad strongly, since the caller has no pointer to it until the callback
  // runs. The hooks for showing, revenue and closing hold it weakly and do nothing once it is
  // gone.
  h.loaded = [ad, callback](const std::string&, double) { callback(ad, nullptr); };
  h.loadFailed = [callback](const std::string&, int code, const std::string& msg) {
    // The error lives only for the duration of the callback, so a receiver must copy what it wants
    // to keep.
    LoadAdError e{code, msg};
    callback(nullptr, &e);
  };
  // One revenue report raises both events, the impression first and then the payment.
  h.revenue = [weak](const std::string&, double rev, const std::string&) {
    if (auto a = weak.lock()) {
      if (a->OnAdImpressionRecorded) a->OnAdImpressionRecorded();
      if (a->OnAdPaid) a->OnAdPaid(Value(rev));
    }
  };
  h.displayed = [weak](const std::string&) {
    if (auto a = weak.lock(); a && a->OnAdFullScreenContentOpened) a->OnAdFullScreenContentOpened();
  };
  h.displayFailed = [weak](const std::string&, const std::string& msg) {
    if (auto a = weak.lock(); a && a->OnAdFullScreenContentFailed) a->OnAdFullScreenContentFailed(AdError{1, msg});
  };
  h.hidden = [weak](const std::string&, bool completed) {
    if (auto a = weak.lock()) {
      // The close hook runs before the closed event, so a rewarded ad hands out its reward before
      // it reports closing.
      auto hook = a->TakeCloseHook();
      if (hook) hook(completed);
      if (a->OnAdFullScreenContentClosed) a->OnAdFullScreenContentClosed();
    }
  };
  // The hooks must be in place before Load, so that its outcome has a receiver.
  s.units.SetHooks(ad->key(), f, std::move(h));
  s.units.Load(ad->key(), f);
}
}  // namespace

AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
  // The height grows with the width at the ratio 50 to 320 and is held between 50 and 90: 320
  // gives 50, 400 gives 62 and 728 gives 90.
  return {width, std::max(50, std::min(90, width * 50 / 320))};
}

void MobileAds::Initialize(std::function<void()> onInitialized) {
  State& s = S();
  Journal::Record(kService, "Initialize", "", {{"repeat", s.initStarted}});
  // Once initialized, the callback runs at once inside this call. While initialization is under
  // way it joins the waiters, and no second timer is started.
  if (s.initialized) {
    if (onInitialized) onInitialized();
    return;
  }
  if (onInitialized) s.initWaiters.push_back(std::move(onInitialized));
  if (s.initStarted) return;
  s.initStarted = true;
  AdSandbox::After(AdSandbox::Get().initSeconds, [] {
    State& st = S();
    st.initialized = true;
    // The list is moved out before it is run, and initialized is already true, so a waiter that
    // calls Initialize again gets its callback directly and does not change the list being walked.
    auto waiters = std::move(st.initWaiters);
    st.initWaiters.clear();
    for (auto& fn : waiters) fn();
  });
}
bool MobileAds::IsInitialized() { return S().initialized; }
// Android's baseline density is 160 dpi, so a 320 dpi screen gives 2.0.
float MobileAds::Utils::GetDeviceScale() { return engine::Screen::dpi / 160.0f; }

void MobileAdsEventExecutor::ExecuteInUpdate(std::function<void()> action) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.execMutex);
  s.exec.push_back(std::move(action));
}

void FeedAppState(bool foreground) {
  // Called so that the reset hook, which clears the subscribers, is registered.
  S();
  Journal::Record(kService, "AppStateChanged", foreground ? "Foreground" : "Background");
  // Subscribers run on the service thread, not in this call; those that touch game state can move
  // over with ExecuteInUpdate.
  AdSandbox::OnServiceThread([foreground] {
    AppStateEventNotifier::AppStateChanged.Invoke(foreground ? AppState::Foreground : AppState::Background);
  });
}

bool FullScreenAd::CanShowAd() const { return !destroyed_ && S().units.IsReady(key_); }
void FullScreenAd::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  S().units.Destroy(key_);
}
void FullScreenAd::ShowWith(std::function<void(bool)> onClosed) {
  // Stored before Show so that it is there when the hidden hook fires. A null function is allowed;
  // the hidden hook then skips it.
  closeHook_ = std::move(onClosed);
  S().units.Show(key_);
}

void InterstitialAd::Load(const std::string& id, const AdRequest& r,
                          std::function<void(std::shared_ptr<InterstitialAd>, const LoadAdError*)> cb) {
  LoadFullScreen<InterstitialAd>(id, Format::Interstitial, r, std::move(cb));
}
void RewardedAd::Load(const std::string& id, const AdRequest& r,
                      std::function<void(std::shared_ptr<RewardedAd>, const LoadAdError*)> cb) {
  LoadFullScreen<RewardedAd>(id, Format::Rewarded, r, std::move(cb));
}
void AppOpenAd::Load(const std::string& id, ScreenOrientation orientation, const AdRequest& r,
                     std::function<void(std::shared_ptr<AppOpenAd>, const LoadAdError*)> cb) {
  (void)orientation;
  LoadFullScreen<AppOpenAd>(id, Format::AppOpen, r, std::move(cb));
}

void InterstitialAd::Show() {
  Journal::Record(kService, "ShowInterstitial", unit_);
  ShowWith(nullptr);
}
void RewardedAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
  Journal::Record(kService, "ShowRewarded", unit_);
  ShowWith([onUserEarnedReward](bool completed) {
    // Closing the ad before it is completed gives no reward. The reward passed on is a
    // default-constructed one.
    if (completed && onUserEarnedReward) onUserEarnedReward(Reward{});
  });
}
void AppOpenAd::Show() {
  Journal::Record(kService, "ShowAppOpen", unit_);
  ShowWith(nullptr);
}

// The position is accepted but not used. Hooks and loading wait for LoadAd; here the banner only
// gets its key and a journal row.
BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition) : unit_(std::move(adUnitId)), size_(size) {
  key_ = unit_ + "#" + std::to_string(++S().serial);
  Journal::Record(kService, "CreateBannerView", unit_, {{"width", size.Width}, {"height", size.Height}});
}
// Destroy does nothing the second time, so a banner already destroyed by hand can be released as
// usual.
BannerView::~BannerView() { Destroy(); }
void BannerView::LoadAd(const AdRequest& request) {
  if (destroyed_) return;
  nlohmann::json args = RequestArgs(request);
  args["adUnitId"] = unit_;
  Journal::Record(kService, size_.Width == 300 && size_.Height == 250 ? "RequestMRec" : "RequestBanner", unit_, args);
  // The banner must be owned by a shared_ptr; otherwise this pointer is empty and none of its
  // callbacks run. Holding it weakly keeps the hooks from prolonging the banner's life.
  std::weak_ptr<BannerView> weak = weak_from_this();
  SandboxAdUnits::Hooks h;
  h.loaded = [weak](const std::string&, double) {
    if (auto b = weak.lock(); b && b->OnBannerAdLoaded) b->OnBannerAdLoaded();
  };
  h.loadFailed = [weak](const std::string&, int code, const std::string& msg) {
    if (auto b = weak.lock(); b && b->OnBannerAdLoadFailed) b->OnBannerAdLoadFailed(LoadAdError{code, msg});
  };
  h.revenue = [weak](const std::string&, double rev, const std::string&) {
    if (auto b = weak.lock()) {
      if (b->OnAdImpressionRecorded) b->OnAdImpressionRecorded();
      if (b->OnAdPaid) b->OnAdPaid(Value(rev));
    }
  };
  // A size of exactly 300 by 250 is an MRec and anything else a banner. The same test picks the
  // journal name above, so the two must change together.
  Format f = size_.Width == 300 && size_.Height == 250 ? Format::MRec : Format::Banner;
  S().units.SetHooks(key_, f, std::move(h));
  S().units.Load(key_, f);
}
void BannerView::Show() {
  if (!destroyed_) S().units.SetVisible(key_, true);
}
void BannerView::Hide() {
  if (!destroyed_) S().units.SetVisible(key_, false);
}
bool BannerView::IsShown() const { return !destroyed_ && S().units.IsVisible(key_); }
void BannerView::Destroy() {
  if (destroyed_) return;
  // Set before the unit is released; from here on LoadAd, Show and Hide do nothing and IsShown
  // gives false.
  destroyed_ = true;
  S().units.Destroy(key_);
}

}  // namespace GoogleMobileAds::Api
