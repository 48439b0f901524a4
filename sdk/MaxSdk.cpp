/*
 * Plays the ad service for the game: static calls are journaled or handed to one shared
 * SandboxAdUnits, and its results come back through hooks that fire the public events.
 * InitializeSdk starts a delay; when it ends, the initialized flag is set and the init event goes
 * out on the service thread. Until then, loads and view creation are turned away. A load first
 * wires the unit's hooks and then asks the units to load, so that a result has events to go to. A
 * world reset puts flags, key, units and handlers back to their starting state.
 */
#include "sdk/MaxSdk.h"

#include <atomic>

#include "engine/core/World.h"
#include "sdk/AdSandbox.h"
#include "sdk/Journal.h"
#include "sdk/SandboxAdUnits.h"

namespace {
constexpr const char* kService = "MAX";
using Format = SandboxAdUnits::Format;

// The state behind all the static methods. The two atomics can be read on one thread while another
// sets them.
struct State {
  std::atomic<bool> consent{false};
  std::atomic<bool> initialized{false};
  bool initStarted = false;
  std::string key;
  // The member pointer selects the max member of the sandbox settings for these units.
  SandboxAdUnits units{kService, &AdSandbox::Settings::max, true};
  bool hooked = false;
};
// Creates the state on first use and never deletes it, so no destructor pulls it away from other
// threads at exit. The reset hook calls S() itself, so hooked is set before the hook is
// registered. It also stays set across resets, which keeps the hook from being added twice.
State& S() {
  static State* s = new State();
  if (!s->hooked) {
    s->hooked = true;
    engine::World::Get().AddResetHook([] {
      // The flush comes before the clearing, because work on the service thread uses the handlers
      // cleared below.
      AdSandbox::FlushServiceThread();
      S().units.Reset();
      S().initialized = false;
      S().initStarted = false;
      S().consent = false;
      S().key.clear();
      MaxSdkCallbacks::ClearAll();
    });
  }
  return *s;
}

const char* MaxFormat(Format f) {
  switch (f) {
    case Format::Interstitial: return "INTER";
    case Format::Rewarded: return "REWARDED";
    case Format::Banner: return "BANNER";
    case Format::MRec: return "MREC";
    case Format::AppOpen: return "APPOPEN";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

// Goes through AdInfo's dictionary constructor. The keys must match the ones it reads: a misspelt
// key raises no error and just leaves that field at its default. The unit id also serves as the
// network placement.
MaxSdkBase::AdInfo Info(const std::string& unit, Format f, double revenue, const std::string& placement) {
  return MaxSdkBase::AdInfo(nlohmann::json{{"adUnitId", unit},
                                           {"adFormat", MaxFormat(f)},
                                           {"networkName", AdSandbox::Get().networkName},
                                           {"networkPlacement", unit},
                                           {"placement", placement},
                                           {"creativeId", "sandbox-creative"},
                                           {"revenue", revenue},
                                           {"revenuePrecision", "exact"}});
}

// Connects one unit to the events of its format. The lambdas hold references to the events, which
// is sound because callers pass static members of MaxSdkCallbacks. Banners and MRECs get just the
// three common hooks; interstitials and rewarded ads add the full-screen ones.
template <class E>
void Wire(const std::string& unit, Format f, E& loaded, SdkEvent<std::string, MaxSdkBase::ErrorInfo>& failed,
          SdkEvent<std::string, MaxSdkBase::AdInfo>& revenueEvent) {
  SandboxAdUnits::Hooks h;
  h.loaded = [&loaded, f](const std::string& u, double rev) { loaded.Invoke(u, Info(u, f, rev, "")); };
  h.loadFailed = [&failed](const std::string& u, int code, const std::string& msg) {
    failed.Invoke(u, MaxSdkBase::ErrorInfo{code, msg});
  };
  h.revenue = [&revenueEvent, f](const std::string& u, double rev, const std::string& placement) {
    revenueEvent.Invoke(u, Info(u, f, rev, placement));
  };
  if (f == Format::Interstitial) {
    using I = MaxSdkCallbacks::Interstitial;
    // Display and hide records carry revenue 0; the amount travels with the loaded and revenue
    // events.
    h.displayed = [f](const std::string& u) { I::OnAdDisplayedEvent.Invoke(u, Info(u, f, 0, "")); };
    h.displayFailed = [f](const std::string& u, const std::string& msg) {
      // Code -23 is the one CodeName() turns into "FullscreenAdNotReady".
      I::OnAdDisplayFailedEvent.Invoke(u, MaxSdkBase::ErrorInfo{-23, msg}, Info(u, f, 0, ""));
    };
    h.hidden = [f](const std::string& u, bool) { I::OnAdHiddenEvent.Invoke(u, Info(u, f, 0, "")); };
  } else if (f == Format::Rewarded) {
    using R = MaxSdkCallbacks::Rewarded;
    h.displayed = [f](const std::string& u) { R::OnAdDisplayedEvent.Invoke(u, Info(u, f, 0, "")); };
    h.displayFailed = [f](const std::string& u, const std::string& msg) {
      R::OnAdDisplayFailedEvent.Invoke(u, MaxSdkBase::ErrorInfo{-23, msg}, Info(u, f, 0, ""));
    };
    h.hidden = [f](const std::string& u, bool completed) {
      // The reward goes out before the hidden event, so a handler that resumes the game on hidden
      // already has it. With completed true the game gets the default reward, 1 "coins", then
      // hidden; with false it gets hidden alone.
      if (completed) R::OnAdReceivedRewardEvent.Invoke(u, MaxSdkBase::Reward{}, Info(u, f, 0, ""));
      R::OnAdHiddenEvent.Invoke(u, Info(u, f, 0, ""));
    };
  }
  S().units.SetHooks(unit, f, std::move(h));
}

// Gate for loads and view creation. A call made too early leaves a "CalledBeforeInit" row naming
// the method and does nothing else, so no load-failed event follows it.
bool Ready(const char* what) {
  if (S().initialized) return true;
  Journal::Record(kService, "CalledBeforeInit", what);
  return false;
}
}  // namespace

// Codes without a case, including the default 0, come out as "Unspecified".
std::string MaxSdkBase::ErrorInfo::CodeName() const {
  switch (Code) {
    case 204: return "NoFill";
    case -1009: return "NoNetwork";
    case -23: return "FullscreenAdNotReady";
    default: return "Unspecified";
  }
}

// The loops group events by signature, since one initializer list can hold pointers of one type
// only. A new event has to be added here by hand, or its handlers outlive a world reset.
void MaxSdkCallbacks::ClearAll() {
  OnSdkInitializedEvent.Clear();
  for (auto* e : {&Interstitial::OnAdLoadedEvent, &Interstitial::OnAdDisplayedEvent, &Interstitial::OnAdHiddenEvent,
                  &Interstitial::OnAdRevenuePaidEvent, &Rewarded::OnAdLoadedEvent, &Rewarded::OnAdDisplayedEvent,
                  &Rewarded::OnAdHiddenEvent, &Rewarded::OnAdRevenuePaidEvent, &Banner::OnAdLoadedEvent,
                  &Banner::OnAdClickedEvent, &Banner::OnAdRevenuePaidEvent, &MRec::OnAdLoadedEvent,
                  &MRec::OnAdClickedEvent, &MRec::OnAdRevenuePaidEvent, &MRec::OnAdCollapsedEvent,
                  &MRec::OnAdExpandedEvent})
    e->Clear();
  for (auto* e : {&Interstitial::OnAdLoadFailedEvent, &Rewarded::OnAdLoadFailedEvent, &Banner::OnAdLoadFailedEvent,
                  &MRec::OnAdLoadFailedEvent})
    e->Clear();
  Interstitial::OnAdDisplayFailedEvent.Clear();
  Rewarded::OnAdDisplayFailedEvent.Clear();
  Rewarded::OnAdReceivedRewardEvent.Clear();
}

void MaxSdk::SetSdkKey(const std::string& key) {
  S().key = key;
  // The journal gets the key's length, not its text.
  Journal::Record(kService, "SetSdkKey", "", {{"keyLength", key.size()}});
}
void MaxSdk::SetVerboseLogging(bool on) { Journal::Record(kService, "SetVerboseLogging", "", {{"on", on}}); }
void MaxSdk::SetHasUserConsent(bool consent) {
  S().consent = consent;
  Journal::Record(kService, "SetHasUserConsent", "", {{"consent", consent}});
}
bool MaxSdk::HasUserConsent() { return S().consent; }

// The row is written before the repeat check, so a second call shows up with "repeat" true yet
// starts no second delay and sends no second event.
void MaxSdk::InitializeSdk() {
  State& s = S();
  Journal::Record(kService, "InitializeSdk", "", {{"consent", s.consent.load()}, {"repeat", s.initStarted}});
  if (s.initStarted) return;
  s.initStarted = true;
  AdSandbox::After(AdSandbox::Get().initSeconds, [] {
    // Set before the configuration is read; otherwise the event would report failure and an empty
    // country.
    S().initialized = true;
    MaxSdkBase::SdkConfiguration c = MaxSdk::GetSdkConfiguration();
    Journal::Record(kService, "SdkInitialized", "", {{"countryCode", c.CountryCode}});
    // The configuration is captured by value because this lambda's scope ends before the service
    // thread needs it.
    AdSandbox::OnServiceThread([c] { MaxSdkCallbacks::OnSdkInitializedEvent.Invoke(c); });
  });
}
bool MaxSdk::IsInitialized() { return S().initialized; }
// Before initialisation ends this gives false and an empty country code; afterwards true and the
// sandbox's country.
MaxSdkBase::SdkConfiguration MaxSdk::GetSdkConfiguration() {
  return {S().initialized.load(), S().initialized ? AdSandbox::Get().countryCode : std::string()};
}

// Wires before loading, so the hooks are in place however soon the load is answered.
void MaxSdk::LoadInterstitial(const std::string& id) {
  if (!Ready("LoadInterstitial")) return;
  using I = MaxSdkCallbacks::Interstitial;
  Wire(id, Format::Interstitial, I::OnAdLoadedEvent, I::OnAdLoadFailedEvent, I::OnAdRevenuePaidEvent);
  S().units.Load(id, Format::Interstitial);
}
bool MaxSdk::IsInterstitialReady(const std::string& id) { return S().units.IsReady(id); }
// Showing does not pass through Ready(); the units get the call whether or not initialisation has
// finished.
void MaxSdk::ShowInterstitial(const std::string& id, const std::string& placement) { S().units.Show(id, placement); }

void MaxSdk::LoadRewardedAd(const std::string& id) {
  if (!Ready("LoadRewardedAd")) return;
  using R = MaxSdkCallbacks::Rewarded;
  Wire(id, Format::Rewarded, R::OnAdLoadedEvent, R::OnAdLoadFailedEvent, R::OnAdRevenuePaidEvent);
  S().units.Load(id, Format::Rewarded);
}
bool MaxSdk::IsRewardedAdReady(const std::string& id) { return S().units.IsReady(id); }
void MaxSdk::ShowRewardedAd(const std::string& id, const std::string& placement) { S().units.Show(id, placement); }

// Creating a banner also starts its first load. A call before initialisation leaves no
// "CreateBanner" row, as the gate comes first.
void MaxSdk::CreateBanner(const std::string& id, MaxSdkBase::AdViewPosition) {
  if (!Ready("CreateBanner")) return;
  using B = MaxSdkCallbacks::Banner;
  Wire(id, Format::Banner, B::OnAdLoadedEvent, B::OnAdLoadFailedEvent, B::OnAdRevenuePaidEvent);
  Journal::Record(kService, "CreateBanner", id);
  S().units.Load(id, Format::Banner);
}
void MaxSdk::SetBannerBackgroundColor(const std::string& id, MaxSdkBase::Color c) {
  Journal::Record(kService, "SetBannerBackgroundColor", id, {{"rgba", {c.r, c.g, c.b, c.a}}});
}
// Showing and hiding change only the unit's visibility; they neither wire hooks nor start a load.
void MaxSdk::ShowBanner(const std::string& id) { S().units.SetVisible(id, true); }
void MaxSdk::HideBanner(const std::string& id) { S().units.SetVisible(id, false); }
bool MaxSdk::IsBannerShowing(const std::string& id) { return S().units.IsVisible(id); }

// Follows the same steps as CreateBanner, with the MREC events.
void MaxSdk::CreateMRec(const std::string& id, MaxSdkBase::AdViewPosition) {
  if (!Ready("CreateMRec")) return;
  using M = MaxSdkCallbacks::MRec;
  Wire(id, Format::MRec, M::OnAdLoadedEvent, M::OnAdLoadFailedEvent, M::OnAdRevenuePaidEvent);
  Journal::Record(kService, "CreateMRec", id);
  S().units.Load(id, Format::MRec);
}
void MaxSdk::ShowMRec(const std::string& id) { S().units.SetVisible(id, true); }
void MaxSdk::HideMRec(const std::string& id) { S().units.SetVisible(id, false); }
bool MaxSdk::IsMRecShowing(const std::string& id) { return S().units.IsVisible(id); }

// Skips Ready(), so a test can use it without initialising. It wires the hooks itself because the
// unit may never have been through a load call.
void MaxSdk::SandboxMarkLoaded(const std::string& id, bool rewarded) {
  if (rewarded) {
    using R = MaxSdkCallbacks::Rewarded;
    Wire(id, Format::Rewarded, R::OnAdLoadedEvent, R::OnAdLoadFailedEvent, R::OnAdRevenuePaidEvent);
  } else {
    using I = MaxSdkCallbacks::Interstitial;
    Wire(id, Format::Interstitial, I::OnAdLoadedEvent, I::OnAdLoadFailedEvent, I::OnAdRevenuePaidEvent);
  }
  S().units.MarkLoaded(id, rewarded ? Format::Rewarded : Format::Interstitial);
}
