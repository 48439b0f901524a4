#pragma once
// The ad units of one stand-in ad service (MAX, Metica, AdMob): loading with the sandbox's fill
// and timing, readiness, full-screen shows through SandboxAdScreen, banner views that earn an
// impression when they appear and at every refresh, and the journal rows of all of it:
//   <service> Load<Format>      name = ad unit       a request
//   <service> Loaded / LoadFailed                    its answer
//   <service> Impression        args: format, placement
//   <service> RevenuePaid       args: format, revenue (USD), network, placement
// The service wraps these in its own SDK's calls and callbacks. Calls come from the main
// thread; the hooks run on the service thread when `serviceThread`, else on the main thread.
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "sdk/AdSandbox.h"

class SandboxAdUnits {
 public:
  enum class Format { Interstitial, Rewarded, Banner, MRec, AppOpen };
  static const char* FormatName(Format f);

  struct Hooks {
    std::function<void(const std::string& unit, double revenue)> loaded;  // revenue: the ad's expected value
    std::function<void(const std::string& unit, int code, const std::string& message)> loadFailed;
    std::function<void(const std::string& unit)> displayed;
    std::function<void(const std::string& unit, const std::string& message)> displayFailed;
    std::function<void(const std::string& unit, bool completed)> hidden;  // completed: the reward is earned
    std::function<void(const std::string& unit, double revenue, const std::string& placement)> revenue;
  };

  // `network` names the sandbox's settings for this service (read at every load).
  SandboxAdUnits(std::string service, const AdSandbox::Network AdSandbox::Settings::*network, bool serviceThread);

  void SetHooks(const std::string& unit, Format format, Hooks hooks);
  void Load(const std::string& unit, Format format);
  bool IsReady(const std::string& unit) const;
  bool IsLoading(const std::string& unit) const;
  // Shows a loaded full-screen ad; one that is not loaded answers displayFailed.
  void Show(const std::string& unit, const std::string& placement = {});
  // Banner views: visible ones draw and earn impressions; `autoRefresh` reloads every
  // bannerRefreshSeconds while visible.
  void SetVisible(const std::string& unit, bool visible);
  void SetAutoRefresh(const std::string& unit, bool on);
  bool IsVisible(const std::string& unit) const;
  void Destroy(const std::string& unit);
  // Sandbox control (tests): the unit holds a loaded ad now, as if a load had just succeeded.
  void MarkLoaded(const std::string& unit, Format format);
  const std::string& service() const { return service_; }
  // Forgets every unit (World::Reset does it for the services).
  void Reset();

 private:
  struct Unit {
    Format format = Format::Interstitial;
    Hooks hooks;
    bool loaded = false, loading = false, visible = false, autoRefresh = true, showing = false;
    double revenue = 0;
    uint64_t generation = 0;  // bumped by Destroy: stale answers are dropped
    uint64_t refreshSerial = 0;
    bool refreshPending = false;  // a refresh timer runs
  };
  void Deliver(std::function<void()> fn) const;
  void Answer(const std::string& unit, uint64_t generation);
  void BannerImpression(const std::string& unit);
  void ScheduleRefresh(const std::string& unit);
  std::string ViewOwner(const std::string& unit, Format f) const;
  void Redraw(const std::string& unit);

  std::string service_;
  const AdSandbox::Network AdSandbox::Settings::*network_;
  bool serviceThread_;
  mutable std::mutex mutex_;
  std::map<std::string, Unit> units_;
};
