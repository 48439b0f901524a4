/*
 * Resolves the player's country to a level count: ask the mediation source, fall back to the
 * stored code, then look the result up in the table. No answer travels as an empty string, which
 * ends at the default level.
 */
#include "core/RateUsCountryConfig.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace Torvik::Smackaroo::Scripts::Helpers {

// Trims ASCII white space and upper-cases only a to z, whatever the locale: " pk\n" becomes "PK".
// Blank input becomes empty and so counts as no country.
std::string RateUsCountryConfig::Normalize(const std::string& countryCode) {
  if (countryCode.empty()) return countryCode;
  const char* space = " \t\r\n\f\v";
  size_t first = countryCode.find_first_not_of(space);
  if (first == std::string::npos) return "";
  size_t last = countryCode.find_last_not_of(space);
  std::string out = countryCode.substr(first, last - first + 1);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string RateUsCountryConfig::GetMaxCountryCode() {
  if (!MaxCountrySource) return "";
  try {
    std::optional<std::string> code = MaxCountrySource();
    return code ? Normalize(*code) : "";
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Could not read MAX country: ") + e.what());
  } catch (...) {
    engine::Log::Warning("Could not read MAX country: unknown failure");
  }
  return "";
}

std::string RateUsCountryConfig::GetCountryCode() {
  std::string code = GetMaxCountryCode();
  if (code.empty()) return engine::Store::GetString(CountryCodeKey, "");
  // Reached only with a non-empty code, so a launch without an answer leaves the stored one
  // intact.
  engine::Store::SetString(CountryCodeKey, code);
  return code;
}

int64_t RateUsCountryConfig::GetLevelForCountry(const std::string& countryCode) {
  if (countryCode.empty()) return DefaultRateUsLevel;
  // The match is exact, which is why codes are normalized first: "IQ" gives 10, "iq" would give
  // 349.
  auto it = RateUsLevelByCountry.find(countryCode);
  return it == RateUsLevelByCountry.end() ? DefaultRateUsLevel : it->second;
}

}  // namespace Torvik::Smackaroo::Scripts::Helpers
