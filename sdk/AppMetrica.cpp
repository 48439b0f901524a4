/*
 * Writes activation, events and ad revenue to the journal in place of sending them. The activation
 * flag is the one state the calls share: reports are recorded either way, and those made while it
 * is unset carry a mark. A world reset clears it.
 */
#include "sdk/AppMetrica.h"

#include <atomic>

#include "engine/core/World.h"
#include "sdk/Journal.h"

namespace Io::AppMetrica {

namespace {
constexpr const char* kService = "AppMetrica";
// Atomic because reports may read it on other threads while Activate sets it.
std::atomic<bool> g_activated{false};
bool g_hooked = false;

// Shows that a key is set and which one, without its text.
std::string Masked(const std::string& key) {
  if (key.empty()) return "";
  // Example: "abcdefgh" becomes "****efgh".
  return std::string(key.size() > 4 ? key.size() - 4 : 0, '*') + key.substr(key.size() > 4 ? key.size() - 4 : key.size());
}
}  // namespace

const char* AdTypeName(AdType t) {
  // Indexed by the enum value, so the order must match AdType: Rewarded is 2 and picks the third
  // name. A new type needs its name at the same position.
  static const char* names[] = {"Native", "Banner", "Rewarded", "Interstitial", "Mrec", "AppOpen", "Other"};
  return names[static_cast<int>(t)];
}

void AppMetrica::Activate(const AppMetricaConfig& config) {
  if (!g_hooked) {
    g_hooked = true;
    engine::World::Get().AddResetHook([] { g_activated = false; });
  }
  // Recorded before the flag is set, so the first activation shows "repeat" false and a later one
  // true.
  Journal::Record(kService, "Activate", "",
                  {{"apiKey", Masked(config.ApiKey)}, {"crashReporting", config.CrashReporting}, {"repeat", g_activated.load()}});
  g_activated = true;
}

bool AppMetrica::IsActivated() { return g_activated; }

void AppMetrica::ReportEvent(const std::string& name, const std::string& json) {
  nlohmann::json args = {{"json", json}};
  // Added only when activation is lacking; a normal event has no "activated" member at all.
  if (!g_activated) args["activated"] = false;
  Journal::Record(kService, "ReportEvent", name, args);
}

void AppMetrica::ReportAdRevenue(const AdRevenue& r) {
  nlohmann::json args = {{"revenue", r.Revenue}, {"currency", r.Currency}, {"adUnitId", r.AdUnitId},
                         {"adNetwork", r.AdNetwork}, {"adPlacementName", r.AdPlacementName}};
  args["adType"] = r.AdType ? AdTypeName(*r.AdType) : nullptr;
  if (!g_activated) args["activated"] = false;
  Journal::Record(kService, "ReportAdRevenue", r.AdType ? AdTypeName(*r.AdType) : "", args);
}

}  // namespace Io::AppMetrica

SMK_REGISTER(AppMetricaComponent, "Io.AppMetrica.AppMetricaComponent") { SMK_FIELD(ApiKey); }
