#pragma once
// The level count at whose completion the rate-us panel opens, chosen by the player's country.
//
// First cut: no country table and no mediation country yet, so the level is the default 349
// unless a country code stored earlier is listed.
#include <cstdint>
#include <map>
#include <string>

namespace Torvik::Smackaroo::Scripts::Helpers {

class RateUsCountryConfig {
 public:
  RateUsCountryConfig() = delete;

  // Upper-case two-letter country code -> level count.
  static inline const std::map<std::string, int64_t> RateUsLevelByCountry{};
  static constexpr int64_t DefaultRateUsLevel = 349;

  static int64_t GetRateUsLevel() { return GetLevelForCountry(GetCountryCode()); }
  static std::string GetCountryCode();
  static int64_t GetLevelForCountry(const std::string& countryCode);
};

}  // namespace Torvik::Smackaroo::Scripts::Helpers
