/*
 * Builds the SDK configuration from the config resource, starts the SDK and keeps its answer in
 * one file-wide state. The first caller starts the SDK, callers that come while it is starting are
 * queued, and later ones get the stored answer inside their own call. The state is not locked, so
 * the SDK's answer is moved to the main thread before it touches it. The remote switch is a
 * separate check that InitializeAdsWithCallback does not make itself.
 */
#include "ads/metica/MeticaInitializer.h"

#include "ads/metica/MeticaAdsLog.h"
#include "ads/metica/ThreadDispatcher.h"
#include "engine/data/Resources.h"
#include "engine/store/Store.h"

namespace MeticaIntegration {

namespace {
struct State {
  bool inFlight = false;
  std::optional<MeticaSdk::InitResponse> _response;
  std::vector<std::function<void(const MeticaSdk::InitResponse&)>> _pending;
  // -1 means not subscribed; Reset removes the handler only for an id of 0 or more.
  int subscription = -1;
};
State g;
}  // namespace

void MeticaInitializer::Reset() {
  if (g.subscription >= 0) MeticaSdk::Metica::OnInitialized.Remove(g.subscription);
  g = State{};
}
bool MeticaInitializer::HasResponse() { return g._response.has_value(); }

const std::string& MeticaInitializer::UserId() {
  static const std::string id = "sandbox-device-0001";
  return id;
}

bool MeticaInitializer::TryBuildConfig(MeticaSdk::MeticaConfiguration& out) {
  auto* config = engine::Resources::Load<MeticaAdsConfig>(MeticaAdsConfig::ResourceName);
  if (!config) {
    MeticaAdsLog::LogError("MeticaAdsConfig not found under a Resources folder. Metica will not initialize, so no Metica ads will serve.");
    return false;
  }
  std::string problem = config->Problem();
  if (!problem.empty()) {
    MeticaAdsLog::LogError("MeticaAdsConfig: " + problem + ". Metica will not initialize.");
    return false;
  }
  MeticaSdk::Metica::SetLogEnabled(config->MeticaSdkLogging);
  out = {config->ApiKey, config->AppId, UserId()};
  return true;
}

void MeticaInitializer::InitializeAdsWithCallback(const MeticaSdk::MeticaMediationInfo& info,
                                                  std::function<void(const MeticaSdk::InitResponse&)> onComplete) {
  if (g._response) {
    onComplete(*g._response);
    return;
  }
  if (g.inFlight) {
    g._pending.push_back(std::move(onComplete));
    return;
  }
  MeticaSdk::MeticaConfiguration config;
  // Comes before inFlight is set, so a failed build leaves the state as it was and a later call
  // can try again.
  if (!TryBuildConfig(config)) return;
  MeticaAdsLog::Log("MeticaInitializer: Initializing Metica SDK with mediation (Ads, callback-based)");
  MeticaSdk::Metica::DeliverRevenueCallbacksOnNativeThread(true);
  g.inFlight = true;
  g._pending.push_back(std::move(onComplete));
  // The answer comes on the SDK's thread: it is stored and handed out on the main thread.
  g.subscription = MeticaSdk::Metica::OnInitialized.Add([](MeticaSdk::InitResponse r) {
    ThreadDispatcher::Enqueue([r] {
      // The answer is stored before any callback runs, so a callback that calls
      // InitializeAdsWithCallback again is answered at once instead of being queued.
      g._response = r;
      g.inFlight = false;
      OnInitialized.Invoke(r);
      // The list is moved to a local first, so a callback that resets or refills g._pending cannot
      // disturb the loop.
      auto pending = std::move(g._pending);
      g._pending.clear();
      for (auto& fn : pending) fn(r);
    });
  });
  MeticaSdk::Metica::InitializeAds(config, info);
}

bool MeticaRemoteConfig::HasStoredValue() { return engine::Store::HasKey(Key); }
bool MeticaRemoteConfig::Stored(bool fallback) {
  // Only a stored 1 means on: a stored 0 gives false even when fallback is true, and fallback
  // counts only when the key is absent.
  return HasStoredValue() ? engine::Store::GetInt(Key, 0) == 1 : fallback;
}
bool MeticaRemoteConfig::ShouldInitialize(const MeticaAdsConfig& config) {
  if (!config.UseRemoteSwitch) return true;
  return Stored(config.DefaultUseMetica);
}

}  // namespace MeticaIntegration
