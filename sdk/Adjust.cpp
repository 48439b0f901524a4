/*
 * Journals the Adjust calls and plays back one simulated attribution. InitSdk starts a timer that
 * fills in the attribution, while the delegate is registered separately, so the two can arrive in
 * either order. Both paths end in Deliver(), which acts only once both are present, and the flags
 * in State keep it to a single delivery until the world is reset.
 */
#include "sdk/Adjust.h"

#include <mutex>

#include "engine/core/World.h"
#include "engine/routines/Timers.h"
#include "sdk/Journal.h"
#include "sdk/Sandbox.h"

namespace AdjustSdk {

namespace {
constexpr const char* kService = "Adjust";

struct State {
  bool started = false;
  bool hooked = false;
  bool hasAttribution = false;
  bool delivered = false;
  AdjustAttribution attribution;
  std::function<void(const AdjustAttribution&)> delegate;
};
State& S() {
  static State s;
  if (!s.hooked) {
    s.hooked = true;
    engine::World::Get().AddResetHook([] {
      State& st = S();
      st.started = st.hasAttribution = st.delivered = false;
      // The delegate is dropped too, so a callback registered before the reset is not called by
      // the next run.
      st.delegate = nullptr;
      st.attribution = {};
    });
  }
  return s;
}

void Deliver() {
  State& s = S();
  if (!s.hasAttribution || s.delivered || !s.delegate) return;
  // Marked before the call, so a delegate that registers another one from inside its callback does
  // not cause a second delivery.
  s.delivered = true;
  Journal::Record(kService, "Attribution", s.attribution.Network, {{"network", s.attribution.Network}});
  // Called through a copy, because the delegate may replace the stored function while it runs.
  auto fn = s.delegate;
  fn(s.attribution);
}

std::string Masked(const std::string& token) {
  // Four characters or fewer are starred completely; "abcdefgh" becomes "****efgh".
  if (token.size() <= 4) return std::string(token.size(), '*');
  return std::string(token.size() - 4, '*') + token.substr(token.size() - 4);
}
}  // namespace

void Adjust::InitSdk(const AdjustConfig& config) {
  State& s = S();
  // Recorded before the early return, so a repeated start still shows in the journal, with
  // "repeat" true.
  Journal::Record(kService, "InitSdk", "",
                  {{"appToken", Masked(config.AppToken)}, {"environment", config.Environment}, {"repeat", s.started}});
  if (s.started) return;
  s.started = true;
  const Sandbox::Attribution& a = Sandbox::Get().attribution;
  if (a.network.empty()) return;
  std::string network = a.network;
  // The name is captured by value, as the callback runs after this function has returned.
  engine::Timers::After(static_cast<float>(a.seconds), [network] {
    State& st = S();
    st.attribution = AdjustAttribution{};
    st.attribution.Network = network;
    st.hasAttribution = true;
    Deliver();
  });
}

bool Adjust::IsStarted() { return S().started; }

void Adjust::TrackAdRevenue(const AdjustAdRevenue& r) {
  Journal::Record(kService, "TrackAdRevenue", r.Source,
                  {{"revenue", r.Revenue}, {"currency", r.Currency}, {"network", r.AdRevenueNetwork},
                   {"unit", r.AdRevenueUnit}, {"placement", r.AdRevenuePlacement}});
}

void Adjust::TrackThirdPartySharing(const AdjustThirdPartySharing& sharing) {
  nlohmann::json args = {{"granularOptions", sharing.GranularOptions()}};
  // Keeps three states apart: true, false, and null for a sharing record without a value.
  args["enabled"] = sharing.IsEnabled() ? nlohmann::json(*sharing.IsEnabled()) : nlohmann::json(nullptr);
  Journal::Record(kService, "TrackThirdPartySharing", "", args);
}

void Adjust::SetAttributionChangedDelegate(std::function<void(const AdjustAttribution&)> fn) {
  S().delegate = std::move(fn);
  // Goes through a timer so that the delegate never runs inside this call. If the attribution is
  // still to come, the InitSdk timer delivers it.
  if (S().hasAttribution && !S().delivered) engine::Timers::After(0.0f, Deliver);
}

}  // namespace AdjustSdk

void AdjustComponent::OnCreated() {
  AdjustSdk::AdjustConfig config;
  config.AppToken = appToken;
  config.Environment = environment;
  AdjustSdk::Adjust::InitSdk(config);
}

SMK_REGISTER(AdjustComponent, "AdjustSdk.AdjustComponent") {
  SMK_FIELD(appToken);
  SMK_FIELD(environment);
}
