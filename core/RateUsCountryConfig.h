#pragma once
// The level count at whose completion the rate-us panel opens, chosen by the player's country:
// the country the ad mediation reports this launch, else the one stored from an earlier
// launch ("RateUsCountryCode"); listed countries ask earlier, everyone else at 349.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Torvik::Smackaroo::Scripts::Helpers {

class RateUsCountryConfig {
 public:
  RateUsCountryConfig() = delete;

  // Upper-case two-letter country code -> level count.
  static inline const std::map<std::string, int64_t> RateUsLevelByCountry{
      {"PK", 35}, {"ID", 35}, {"BD", 35}, {"SA", 35}, {"IQ", 10}, {"TR", 35}, {"EG", 35}, {"AE", 35},
  };
  static constexpr int64_t DefaultRateUsLevel = 349;
  static constexpr const char* CountryCodeKey = "RateUsCountryCode";

  // How the mediation SDK is asked: no value while it is not initialised, else the country
  // code of its SDK configuration. It may throw; that is logged and treated as no country.
  // Unset, the SDK counts as not initialised.
  static inline std::function<std::optional<std::string>()> MaxCountrySource;

  static int64_t GetRateUsLevel() { return GetLevelForCountry(GetCountryCode()); }
  static std::string GetCountryCode();
  static int64_t GetLevelForCountry(const std::string& countryCode);
  static std::string GetMaxCountryCode();
  static std::string Normalize(const std::string& countryCode);
};

}  // namespace Torvik::Smackaroo::Scripts::Helpers
