#pragma once
// The ad-info record of the AppLovin MAX stand-in: what MAX hands with each ad callback,
// revenue included. Built from a dictionary, as MAX builds it from its native side.
#include <string>

#include <nlohmann/json.hpp>

namespace MaxSdkBase {

class AdInfo {
 public:
  AdInfo() = default;
  // Members read: "adUnitId", "adFormat", "networkName", "networkPlacement", "placement",
  // "creativeId", "revenue" (a number; -1 when missing or not a number), "revenuePrecision".
  explicit AdInfo(const nlohmann::json& dictionary);

  std::string AdUnitIdentifier;
  std::string AdFormat;  // "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
  std::string NetworkName;
  std::string NetworkPlacement;
  std::string Placement;
  std::string CreativeIdentifier;
  double Revenue = -1;  // USD
  std::string RevenuePrecision;
};

}  // namespace MaxSdkBase
