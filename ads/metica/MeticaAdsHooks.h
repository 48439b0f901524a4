#pragma once
// The game's hooks into the Metica layer. Each call catches what the hook throws and logs it.
#include <any>
#include <functional>
#include <map>
#include <string>

#include "analytics/AdRevenueInfo.h"

namespace MeticaIntegration {

struct MeticaAdsHooks {
  static inline std::function<void(const AdRevenueInfo&)> OnAdRevenue;
  static inline std::function<bool()> HasUserConsent;
  static inline std::function<void(const std::string&, const std::map<std::string, std::any>&)> OnEvent;
  static inline std::function<void()> OnAdClicked;

  static void ReportRevenue(const AdRevenueInfo& info);
  static void ReportEvent(const std::string& name, const std::map<std::string, std::any>& parameters);
  static void ReportAdClicked();
  static bool ReadConsent();
};

}  // namespace MeticaIntegration
