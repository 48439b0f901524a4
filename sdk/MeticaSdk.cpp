/*
 * Plays a second ad service on the same sandbox machinery, with its own SandboxAdUnits, flags and
 * events. Each format has one FormatCallbacks; Wire ties a unit's hooks to the right one before
 * the unit is loaded. InitializeAds waits out the sandbox's delay, then turns the configured group
 * into a smart-floors answer sent on the service thread. Loads are passed on without looking at
 * whether initialisation has run. A world reset clears the units, flags and handlers together.
 */
#include "sdk/MeticaSdk.h"

#include <atomic>

#include "engine/core/World.h"
#include "sdk/AdSandbox.h"
#include "sdk/Journal.h"
#include "sdk/SandboxAdUnits.h"

namespace MeticaSdk {

namespace {
constexpr const char* kService = "Metica";
using Format = SandboxAdUnits::Format;
struct State {
  SandboxAdUnits units{kService, &AdSandbox::Settings::metica, true};
  std::atomic<bool> consent{false};
  bool initStarted = false, hooked = false;
};
// The state is created on first use and never destroyed. Setting hooked before registering keeps
// the hook's own S() calls from registering again.
State& S() {
  static State* s = new State();
  if (!s->hooked) {
    s->hooked = true;
    engine::World::Get().AddResetHook([] {
      // Flushed first, since service-thread work may still invoke the handlers that are cleared
      // below.
      AdSandbox::FlushServiceThread();
      S().units.Reset();
      S().initStarted = false;
      S().consent = false;
      Metica::OnInitialized.Clear();
      for (auto* c : {&MeticaAdsCallbacks::Interstitial, &MeticaAdsCallbacks::Rewarded, &MeticaAdsCallbacks::Banner,
                      &MeticaAdsCallbacks::MRec})
        c->Clear();
    });
  }
  return *s;
}
// Fills MeticaAd by position, so the order here must follow the struct's fields.
MeticaAd Ad(const std::string& unit, Format f, double revenue, const std::string& placement) {
  return MeticaAd{unit, revenue, AdSandbox::Get().networkName, placement, SandboxAdUnits::FormatName(f)};
}
// Picks the format's callbacks and builds hooks around them. Any format other than the first three
// falls through to MRec. The hooks keep a reference to the callbacks, which are static and so
// outlive every unit.
void Wire(const std::string& unit, Format f) {
  FormatCallbacks& c = f == Format::Interstitial ? MeticaAdsCallbacks::Interstitial
                       : f == Format::Rewarded   ? MeticaAdsCallbacks::Rewarded
                       : f == Format::Banner     ? MeticaAdsCallbacks::Banner
                                                 : MeticaAdsCallbacks::MRec;
  SandboxAdUnits::Hooks h;
  h.loaded = [&c, f](const std::string& u, double rev) { c.OnAdLoadSuccess.Invoke(Ad(u, f, rev, "")); };
  // The numeric code is dropped, because MeticaAdError has room only for the message and the unit
  // id.
  h.loadFailed = [&c](const std::string& u, int, const std::string& msg) { c.OnAdLoadFailed.Invoke(MeticaAdError{msg, u}); };
  h.revenue = [&c, f](const std::string& u, double rev, const std::string& placement) {
    c.OnAdRevenuePaid.Invoke(Ad(u, f, rev, placement));
  };
  h.displayFailed = [&c, f](const std::string& u, const std::string& msg) {
    c.OnAdShowFailed.Invoke(Ad(u, f, 0, ""), MeticaAdError{msg, u});
  };
  h.hidden = [&c, f](const std::string& u, bool completed) {
    // Completion counts only for rewarded ads: a completed interstitial sends just OnAdHidden,
    // while a completed rewarded ad sends OnAdRewarded first and then OnAdHidden.
    if (completed && f == Format::Rewarded) c.OnAdRewarded.Invoke(Ad(u, f, 0, ""));
    c.OnAdHidden.Invoke(Ad(u, f, 0, ""));
  };
  S().units.SetHooks(unit, f, std::move(h));
}
}  // namespace

// Covers every event of the struct; one added there must be added here too, or its handlers
// survive a reset.
void FormatCallbacks::Clear() {
  OnAdLoadSuccess.Clear();
  OnAdHidden.Clear();
  OnAdRevenuePaid.Clear();
  OnAdClicked.Clear();
  OnAdRewarded.Clear();
  OnAdLoadFailed.Clear();
  OnAdShowFailed.Clear();
}

std::string Metica::Version() { return "2.1.0-sandbox"; }
void Metica::SetLogEnabled(bool on) { Journal::Record(kService, "SetLogEnabled", "", {{"on", on}}); }
void Metica::DeliverRevenueCallbacksOnNativeThread(bool on) {
  Journal::Record(kService, "DeliverRevenueCallbacksOnNativeThread", "", {{"on", on}});
}

// Journals each call, but only the first one after a reset starts the delay. The row tells whether
// an API key was given, not the key itself.
void Metica::InitializeAds(const MeticaConfiguration& config, const MeticaMediationInfo& mediation) {
  State& s = S();
  Journal::Record(kService, "InitializeAds", "",
                  {{"apiKeySet", !config.apiKey.empty()}, {"appId", config.appId}, {"mediation", mediation.type},
                   {"repeat", s.initStarted}});
  if (s.initStarted) return;
  s.initStarted = true;
  AdSandbox::After(AdSandbox::Get().initSeconds, [] {
    InitResponse r;
    // Read when the delay ends, so a group changed in the meantime still counts. "forcedHoldout"
    // gives Holdout with the forced flag true; a text matching none of the three leaves
    // smartFloors empty, which handlers must check for.
    const std::string& group = AdSandbox::Get().meticaGroup;
    if (group == "trial") r.smartFloors = SmartFloors{SmartFloorsGroup::Trial, false};
    else if (group == "holdout") r.smartFloors = SmartFloors{SmartFloorsGroup::Holdout, false};
    else if (group == "forcedHoldout") r.smartFloors = SmartFloors{SmartFloorsGroup::Holdout, true};
    Journal::Record(kService, "Initialized", group);
    AdSandbox::OnServiceThread([r] { Metica::OnInitialized.Invoke(r); });
  });
}

// Only journaled, unlike the consent flag, which is also kept for HasUserConsent.
void Metica::SetDoNotSell(bool v) { Journal::Record(kService, "SetDoNotSell", "", {{"value", v}}); }
void Metica::SetHasUserConsent(bool v) {
  S().consent = v;
  Journal::Record(kService, "SetHasUserConsent", "", {{"value", v}});
}
bool Metica::HasUserConsent() { return S().consent; }

void Metica::LoadInterstitial(const std::string& id) {
  Wire(id, Format::Interstitial);
  S().units.Load(id, Format::Interstitial);
}
bool Metica::IsInterstitialReady(const std::string& id) { return S().units.IsReady(id); }
// This call takes no placement, so a fixed one is passed to the units.
void Metica::ShowInterstitial(const std::string& id) { S().units.Show(id, "Interstitial"); }
void Metica::LoadRewarded(const std::string& id) {
  Wire(id, Format::Rewarded);
  S().units.Load(id, Format::Rewarded);
}
bool Metica::IsRewardedReady(const std::string& id) { return S().units.IsReady(id); }
void Metica::ShowRewarded(const std::string& id, const std::string& placement) { S().units.Show(id, placement); }

// Wires the hooks and starts the first load. The position goes to the journal only.
void Metica::CreateBanner(const std::string& id, int code) {
  Journal::Record(kService, "CreateBanner", id, {{"position", code}});
  Wire(id, Format::Banner);
  S().units.Load(id, Format::Banner);
}
void Metica::SetBannerWidth(const std::string& id, float w) { Journal::Record(kService, "SetBannerWidth", id, {{"width", w}}); }
// Loads again without wiring, so it relies on CreateBanner having set the unit's hooks earlier.
void Metica::LoadBanner(const std::string& id) { S().units.Load(id, Format::Banner); }
void Metica::ShowBanner(const std::string& id) { S().units.SetVisible(id, true); }
void Metica::HideBanner(const std::string& id) { S().units.SetVisible(id, false); }
void Metica::StartBannerAutoRefresh(const std::string& id) { S().units.SetAutoRefresh(id, true); }
void Metica::StopBannerAutoRefresh(const std::string& id) { S().units.SetAutoRefresh(id, false); }
void Metica::CreateMRec(const std::string& id, int code) {
  Journal::Record(kService, "CreateMRec", id, {{"position", code}});
  Wire(id, Format::MRec);
  S().units.Load(id, Format::MRec);
}
// Differs from the overload above only in the journal row, which holds coordinates instead of a
// position code.
void Metica::CreateMRec(const std::string& id, float x, float y) {
  Journal::Record(kService, "CreateMRec", id, {{"x", x}, {"y", y}});
  Wire(id, Format::MRec);
  S().units.Load(id, Format::MRec);
}
// Like LoadBanner, this needs an earlier CreateMRec for its hooks.
void Metica::LoadMRec(const std::string& id) { S().units.Load(id, Format::MRec); }
void Metica::ShowMRec(const std::string& id) { S().units.SetVisible(id, true); }
void Metica::HideMRec(const std::string& id) { S().units.SetVisible(id, false); }
void Metica::StartMRecAutoRefresh(const std::string& id) { S().units.SetAutoRefresh(id, true); }
void Metica::StopMRecAutoRefresh(const std::string& id) { S().units.SetAutoRefresh(id, false); }
// Serves banners and MRECs alike, as visibility is looked up by unit id alone.
bool Metica::IsViewVisible(const std::string& id) { return S().units.IsVisible(id); }

}  // namespace MeticaSdk
