/*
 * Runs ad units kept by name in one map under one mutex: Load starts a timer, Answer settles it as
 * filled or failed, Show uses up a filled ad, and the closing callback frees the unit again. Views
 * take a side path, where SetVisible and Answer draw, earn impressions and start the refresh timer
 * that calls Load once more. Methods change a unit and copy what they need under the lock, then
 * let go before drawing or calling hooks, since a hook may call straight back into this class. Set
 * the hooks before loading; without them an answer reaches only the journal.
 */
#include "sdk/SandboxAdUnits.h"

#include "sdk/Journal.h"
#include "sdk/SandboxAdScreen.h"

const char* SandboxAdUnits::FormatName(Format f) {
  switch (f) {
    case Format::Interstitial: return "Interstitial";
    case Format::Rewarded: return "Rewarded";
    case Format::Banner: return "Banner";
    case Format::MRec: return "MRec";
    case Format::AppOpen: return "AppOpen";
  }
  return "?";
}

namespace {
// The sandbox's revenue for the format, before the random spread that Answer adds.
double BaseRevenue(SandboxAdUnits::Format f) {
  const AdSandbox::Revenue& r = AdSandbox::Get().revenue;
  switch (f) {
    case SandboxAdUnits::Format::Interstitial: return r.interstitial;
    case SandboxAdUnits::Format::Rewarded: return r.rewarded;
    case SandboxAdUnits::Format::Banner: return r.banner;
    case SandboxAdUnits::Format::MRec: return r.mrec;
    case SandboxAdUnits::Format::AppOpen: return r.appOpen;
  }
  return 0;
}
bool IsView(SandboxAdUnits::Format f) { return f == SandboxAdUnits::Format::Banner || f == SandboxAdUnits::Format::MRec; }
}  // namespace

// The network is a pointer to a member and not a copy, so settings changed after construction
// still count.
SandboxAdUnits::SandboxAdUnits(std::string service, const AdSandbox::Network AdSandbox::Settings::*network,
                               bool serviceThread)
    : service_(std::move(service)), network_(network), serviceThread_(serviceThread) {}

// Without a service thread the hook runs right here, inside the caller. Call this with mutex_
// released: it is not recursive, and a hook that calls Load or Show would lock it again.
void SandboxAdUnits::Deliver(std::function<void()> fn) const {
  if (serviceThread_) AdSandbox::OnServiceThread(std::move(fn));
  else fn();
}

void SandboxAdUnits::SetHooks(const std::string& unit, Format format, Hooks hooks) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Creates the unit if needed and leaves its load state alone. Answer copies the hooks when it
  // runs, so a load already under way reports to the new ones.
  Unit& u = units_[unit];
  u.format = format;
  u.hooks = std::move(hooks);
}

void SandboxAdUnits::Load(const std::string& unit, Format format) {
  uint64_t generation;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Unit& u = units_[unit];
    u.format = format;
    // The repeated call leaves no journal row and gets no answer of its own. An ad that is already
    // loaded does not stop a new request and stays usable meanwhile.
    if (u.loading) return;  // one request at a time, as the SDKs do
    u.loading = true;
    // Remembered so that Answer can tell whether the unit was destroyed while the request ran.
    generation = u.generation;
  }
  Journal::Record(service_, std::string("Load") + FormatName(format), unit);
  const AdSandbox::Network& n = AdSandbox::Get().*network_;
  // The timer holds this object's address, so the object must outlive its pending loads.
  AdSandbox::After(n.loadSeconds, [this, unit, generation] { Answer(unit, generation); });
}

void SandboxAdUnits::Answer(const std::string& unit, uint64_t generation) {
  const AdSandbox::Network& n = AdSandbox::Get().*network_;
  bool fails = AdSandbox::LoadFails(n);
  double revenue = BaseRevenue(Format::Interstitial);
  Hooks hooks;
  Format format;
  bool showNow = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = units_.find(unit);
    // The unit is gone or was destroyed since the request: no state change, no journal row, no
    // hook.
    if (it == units_.end() || it->second.generation != generation) return;
    Unit& u = it->second;
    u.loading = false;
    format = u.format;
    // Spreads the base by a random factor: a draw of 0.25 gives 0.9 times the base, 0.5 gives the
    // base itself. The value stays with the unit until the next load, so the loaded hook and the
    // impression report the same amount.
    revenue = BaseRevenue(format) * (0.8 + 0.4 * AdSandbox::Uniform());
    if (!fails) {
      u.loaded = true;
      u.revenue = revenue;
    } else if (!IsView(format)) {
      // A failed request leaves a full-screen unit empty. A view keeps the ad it had, so a banner
      // on screen survives a refresh without fill.
      u.loaded = false;
    }
    hooks = u.hooks;
    showNow = !fails && IsView(format) && u.visible;
  }
  if (fails) {
    Journal::Record(service_, "LoadFailed", unit, {{"format", FormatName(format)}, {"code", 204}, {"message", "No Fill"}});
  } else {
    Journal::Record(service_, "Loaded", unit, {{"format", FormatName(format)}});
  }
  if (IsView(format)) {
    // Runs after a failure as well: ScheduleRefresh is what makes a visible banner without fill
    // try again later. For a filled view on screen, the revenue hook is delivered ahead of loaded.
    Redraw(unit);
    if (showNow) BannerImpression(unit);
    ScheduleRefresh(unit);
  }
  Deliver([hooks, unit, fails, revenue] {
    if (fails) {
      if (hooks.loadFailed) hooks.loadFailed(unit, 204, "No Fill");
    } else if (hooks.loaded) {
      hooks.loaded(unit, revenue);
    }
  });
}

bool SandboxAdUnits::IsReady(const std::string& unit) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = units_.find(unit);
  // An ad loaded while the previous one is still on screen is not ready until that one closes.
  return it != units_.end() && it->second.loaded && !it->second.showing;
}

bool SandboxAdUnits::IsLoading(const std::string& unit) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = units_.find(unit);
  return it != units_.end() && it->second.loading;
}

void SandboxAdUnits::Show(const std::string& unit, const std::string& placement) {
  Hooks hooks;
  Format format;
  bool ok;
  double revenue = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // An unknown name creates an empty unit here, which then fails as not ready.
    Unit& u = units_[unit];
    format = u.format;
    // The last test covers the other services too, since they share one screen: an ad of one
    // blocks a show of another.
    ok = u.loaded && !u.showing && !SandboxAdScreen::IsFullScreenShowing();
    if (ok) {
      // One load pays for one show; the next needs a new Load.
      u.loaded = false;
      u.showing = true;
      revenue = u.revenue;
    }
    hooks = u.hooks;
  }
  if (!ok) {
    Journal::Record(service_, "ShowFailed", unit, {{"format", FormatName(format)}});
    Deliver([hooks, unit] {
      if (hooks.displayFailed) hooks.displayFailed(unit, "Ad not ready");
    });
    return;
  }
  Journal::Record(service_, "Impression", unit, {{"format", FormatName(format)}, {"placement", placement}});
  Journal::Record(service_, "RevenuePaid", unit,
                  {{"format", FormatName(format)}, {"revenue", revenue}, {"currency", "USD"},
                   {"network", AdSandbox::Get().networkName}, {"placement", placement}});
  // Delivered before the overlay opens, so the displayed and revenue hooks are handed over ahead
  // of hidden.
  Deliver([hooks, unit, revenue, placement] {
    if (hooks.displayed) hooks.displayed(unit);
    if (hooks.revenue) hooks.revenue(unit, revenue, placement);
  });
  // Called without the lock, because the closing callback takes it. It reads the hooks afresh, so
  // hooks replaced during the ad are the ones told of its end.
  SandboxAdScreen::ShowFullScreen(service_, FormatName(format), [this, unit](bool completed) {
    Hooks h;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      Unit& u = units_[unit];
      u.showing = false;
      h = u.hooks;
    }
    Journal::Record(service_, "Closed", unit, {{"completed", completed}});
    Deliver([h, unit, completed] {
      if (h.hidden) h.hidden(unit, completed);
    });
  });
}

// The key of the view on the screen, such as "MAX banner level". The format is part of it, so
// hiding a view takes the format it was drawn with.
std::string SandboxAdUnits::ViewOwner(const std::string& unit, Format f) const {
  return service_ + " " + (f == Format::MRec ? "MREC" : "banner") + " " + unit;
}

void SandboxAdUnits::Redraw(const std::string& unit) {
  Format f;
  bool draw;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = units_.find(unit);
    if (it == units_.end()) return;
    f = it->second.format;
    // Both are needed: a view asked for before its ad has loaded stays hidden until Answer draws
    // it.
    draw = it->second.visible && it->second.loaded;
  }
  SandboxAdScreen::SetView(ViewOwner(unit, f), f == Format::MRec ? SandboxAdScreen::View::MRec : SandboxAdScreen::View::Banner,
                           draw);
}

// Reports the revenue of the ad the unit holds now. A banner hidden and shown again without a
// reload earns the same amount once more.
void SandboxAdUnits::BannerImpression(const std::string& unit) {
  Hooks hooks;
  Format f;
  double revenue;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Unit& u = units_[unit];
    hooks = u.hooks;
    f = u.format;
    revenue = u.revenue;
  }
  Journal::Record(service_, "Impression", unit, {{"format", FormatName(f)}, {"placement", ""}});
  Journal::Record(service_, "RevenuePaid", unit,
                  {{"format", FormatName(f)}, {"revenue", revenue}, {"currency", "USD"},
                   {"network", AdSandbox::Get().networkName}, {"placement", ""}});
  Deliver([hooks, unit, revenue] {
    if (hooks.revenue) hooks.revenue(unit, revenue, "");
  });
}

void SandboxAdUnits::ScheduleRefresh(const std::string& unit) {
  uint64_t serial, generation;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Unit& u = units_[unit];
    // At most one timer runs per unit. Answer and SetVisible may both call this, and the second
    // call finds refreshPending set.
    if (!u.autoRefresh || !u.visible || u.refreshPending) return;
    u.refreshPending = true;
    serial = ++u.refreshSerial;
    generation = u.generation;
  }
  AdSandbox::After(AdSandbox::Get().bannerRefreshSeconds, [this, unit, serial, generation] {
    Format f;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = units_.find(unit);
      if (it == units_.end() || it->second.refreshSerial != serial || it->second.generation != generation) return;
      it->second.refreshPending = false;
      // Hidden or switched off while waiting: the cycle ends here, and SetVisible or
      // SetAutoRefresh starts it again. A view hidden and shown again before this moment carries
      // on with the same timer.
      if (!it->second.visible || !it->second.autoRefresh) return;
      f = it->second.format;
    }
    Journal::Record(service_, "Refresh", unit, {{"format", FormatName(f)}});
    // Keeps the cycle going: Load leads to Answer, which schedules the next refresh. The pause
    // therefore counts from the answer, not from the last request.
    Load(unit, f);
  });
}

void SandboxAdUnits::SetVisible(const std::string& unit, bool visible) {
  bool impression;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Unit& u = units_[unit];
    // Taken before visible is overwritten, because only the change from hidden to visible earns an
    // impression. If no ad is loaded yet, Answer reports the impression when one arrives.
    impression = visible && !u.visible && u.loaded;
    u.visible = visible;
  }
  Journal::Record(service_, visible ? "ShowView" : "HideView", unit);
  Redraw(unit);
  if (impression) BannerImpression(unit);
  if (visible) ScheduleRefresh(unit);
}

void SandboxAdUnits::SetAutoRefresh(const std::string& unit, bool on) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Switching off leaves a running timer in place; it sees the flag when it fires and stops
    // there.
    units_[unit].autoRefresh = on;
  }
  if (on) ScheduleRefresh(unit);
}

bool SandboxAdUnits::IsVisible(const std::string& unit) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = units_.find(unit);
  return it != units_.end() && it->second.visible && it->second.loaded;
}

void SandboxAdUnits::Destroy(const std::string& unit) {
  Format f;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Unit& u = units_[unit];
    f = u.format;
    // The entry and its hooks stay. With the generation raised, a load started at 0 finds 1 when
    // its answer is due and is dropped.
    u.visible = u.loaded = u.loading = false;
    ++u.generation;
  }
  if (IsView(f)) SandboxAdScreen::SetView(ViewOwner(unit, f), f == Format::MRec ? SandboxAdScreen::View::MRec : SandboxAdScreen::View::Banner, false);
}

void SandboxAdUnits::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [id, u] : units_) ++u.generation;
  // The hooks go too, so a service has to call SetHooks again before it can hear from its units.
  units_.clear();
}

void SandboxAdUnits::MarkLoaded(const std::string& unit, Format format) {
  std::lock_guard<std::mutex> lock(mutex_);
  Unit& u = units_[unit];
  u.format = format;
  u.loaded = true;
  u.loading = false;
  // The plain base without the random spread, so a test can expect an exact amount. No journal row
  // is written, no hook runs and nothing is redrawn.
  u.revenue = BaseRevenue(format);
}
