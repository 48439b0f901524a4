/*
 * Picks the rate-us level for a country code, falling back to DefaultRateUsLevel when the code is
 * empty or not listed.
 */
#include "menus/RateUsCountryConfig.h"

#include "engine/store/Store.h"

namespace Torvik::Smackaroo::Scripts::Helpers {

std::string RateUsCountryConfig::GetCountryCode() { return engine::Store::GetString("RateUsCountryCode", ""); }

int64_t RateUsCountryConfig::GetLevelForCountry(const std::string& countryCode) {
  if (countryCode.empty()) return DefaultRateUsLevel;
  // The match is exact, so a stored "us" would not find an entry for "US".
  auto it = RateUsLevelByCountry.find(countryCode);
  return it == RateUsLevelByCountry.end() ? DefaultRateUsLevel : it->second;
}

}  // namespace Torvik::Smackaroo::Scripts::Helpers
