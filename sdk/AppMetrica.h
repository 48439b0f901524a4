#pragma once
// Stand-in for AppMetrica: activation, custom events with JSON text, ad-revenue reports.
// Journal service "AppMetrica": "Activate" (the key shown masked), "ReportEvent" named after
// the event with args {"json": text}, "ReportAdRevenue" with the record. Events before
// Activate are journaled with "activated": false. Callable from any thread.
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace Io::AppMetrica {

struct AppMetricaConfig {
  std::string ApiKey;
  bool CrashReporting = false;
};

enum class AdType { Native, Banner, Rewarded, Interstitial, Mrec, AppOpen, Other };
const char* AdTypeName(AdType t);

struct AdRevenue {
  AdRevenue(double revenue, std::string currency) : Revenue(revenue), Currency(std::move(currency)) {}
  double Revenue;
  std::string Currency;
  std::optional<Io::AppMetrica::AdType> AdType;
  std::string AdUnitId;
  std::string AdNetwork;
  std::string AdPlacementName;
};

class AppMetrica {
 public:
  static void Activate(const AppMetricaConfig& config);
  static bool IsActivated();
  static void ReportEvent(const std::string& name, const std::string& json);
  static void ReportAdRevenue(const AdRevenue& revenue);
};

}  // namespace Io::AppMetrica

// The SDK's own component: carries the API key, a setting of the scene.
class AppMetricaComponent : public engine::Behaviour {
  SMK_CLASS(AppMetricaComponent, engine::Behaviour)
 public:
  std::string ApiKey;
};
