/*
 * Turns the game's event values into nested JSON for AppMetrica custom events, and turns MAX and
 * AdMob revenue callbacks into ad-revenue records in US dollars. Both revenue paths share the
 * format mapping and the placement rule, and differ in where the amount, ad unit and network name
 * come from. The JSON text is assembled in a per-thread buffer that is cleared at the start of
 * each build and returned by copy.
 */
#include "analytics/AppmetricaAnalytics.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "sdk/AppMetrica.h"

namespace {

using Io::AppMetrica::AdRevenue;
using Io::AppMetrica::AdType;

// One builder per thread: revenue reports may come from a native thread.
thread_local std::string t_builder;

// Text needing no escape returns unchanged. Otherwise the JSON library quotes it, with invalid
// UTF-8 replaced instead of throwing, and the outer quotes are cut off because the caller adds its
// own.
std::string Escaped(const std::string& value) {
  bool plain = std::none_of(value.begin(), value.end(),
                            [](unsigned char c) { return c == '"' || c == '\\' || c < 0x20; });
  if (plain) return value;
  std::string quoted = nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return quoted.substr(1, quoted.size() - 2);
}

AdType ToAdType(AppmetricaAnalytics::AdFormat format) {
  using F = AppmetricaAnalytics::AdFormat;
  switch (format) {
    case F::Banner: return AdType::Banner;
    case F::MREC: return AdType::Mrec;
    case F::Interstitial: return AdType::Interstitial;
    case F::Rewarded: return AdType::Rewarded;
    case F::AppOpen: return AdType::Other;  // not the SDK's own AppOpen type
    case F::NativeAd: return AdType::Native;
  }
  return AdType::Other;
}

void SetPlacement(AdRevenue& r, AppmetricaAnalytics::AdFormat format, const std::string& placement) {
  using F = AppmetricaAnalytics::AdFormat;
  // Banner, MREC and native records never carry a placement, even when the caller passes one.
  if (placement.empty() || !(format == F::Interstitial || format == F::Rewarded || format == F::AppOpen)) return;
  std::string lower = placement;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  r.AdPlacementName = lower;
}

}  // namespace

void AppmetricaAnalytics::ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& values) {
  if (values.empty()) return;
  Io::AppMetrica::AppMetrica::ReportEvent(engine::EnumName(type), GetJsonFromParams(values));
}

std::string AppmetricaAnalytics::GetJsonFromParams(const std::vector<std::string>& values) {
  std::string& b = t_builder;
  b.clear();
  if (values.empty()) return b;
  // For ("a", "b", "c") the loop writes {"a":{"b": and the last value follows as "c"; two closing
  // braces, one per key, complete it. A single value skips the loop and gets no braces.
  for (size_t i = 0; i + 1 < values.size(); ++i) b += "{\"" + Escaped(values[i]) + "\":";
  b += "\"" + Escaped(values.back()) + "\"";
  b.append(values.size() - 1, '}');
  return b;
}

void AppmetricaAnalytics::ReportRevenue_Applovin(const MaxSdkBase::AdInfo& info, AdFormat format,
                                                 const std::string& placement) {
  AdRevenue r(info.Revenue, "USD");
  r.AdType = ToAdType(format);
  r.AdUnitId = info.AdUnitIdentifier;
  r.AdNetwork = info.NetworkName;
  SetPlacement(r, format, placement);
  Io::AppMetrica::AppMetrica::ReportAdRevenue(r);
}

void AppmetricaAnalytics::ReportRevenue_Admob(const GoogleMobileAds::Api::AdValue& value, AdFormat format,
                                              const std::string& adUnitId, const std::string& placement) {
  // AdMob gives the amount in millionths of the currency unit, so 2500000 becomes 2.5. The
  // division is done in float, which keeps about seven significant digits.
  AdRevenue r(static_cast<double>(static_cast<float>(value.Value) / 1000000.0f), "USD");
  r.AdType = ToAdType(format);
  r.AdUnitId = adUnitId;
  r.AdNetwork = "Admob_Native";
  SetPlacement(r, format, placement);
  Io::AppMetrica::AppMetrica::ReportAdRevenue(r);
}
