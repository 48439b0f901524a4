#pragma once
// One ad-revenue record of the Metica layer, handed to analytics.
//
// First cut: the record and its format; the Metica layer that fills it comes with the ad work.
#include <any>
#include <map>
#include <string>

namespace MeticaIntegration {

enum class AdFormat { Interstitial = 0, Rewarded = 1, Banner = 2, MRec = 3 };

struct AdRevenueInfo {
  AdFormat Format = AdFormat::Interstitial;
  std::string Platform = "METICA";
  std::string NetworkName = "Unknown";
  std::string AdUnitId;
  std::string Currency = "USD";
  double Revenue = 0;
  std::string Placement;
  std::map<std::string, std::any> Payload;
};

}  // namespace MeticaIntegration
