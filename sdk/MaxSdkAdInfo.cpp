/*
 * Fills an ad-info record from a JSON dictionary, keeping a field's default when its member is
 * missing or has the wrong type.
 */
#include "sdk/MaxSdkAdInfo.h"

namespace MaxSdkBase {

AdInfo::AdInfo(const nlohmann::json& d) {
  // find() on a value that is not an object returns end(), so such input gives empty texts, not an
  // exception.
  auto text = [&](const char* key) {
    auto it = d.find(key);
    return it != d.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  AdUnitIdentifier = text("adUnitId");
  AdFormat = text("adFormat");
  NetworkName = text("networkName");
  NetworkPlacement = text("networkPlacement");
  Placement = text("placement");
  CreativeIdentifier = text("creativeId");
  RevenuePrecision = text("revenuePrecision");
  auto it = d.find("revenue");
  if (it != d.end() && it->is_number()) Revenue = it->get<double>();
}

}  // namespace MaxSdkBase
