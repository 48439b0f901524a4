#pragma once
// The paid-event value of the Google Mobile Ads (AdMob) stand-in.
#include <cstdint>
#include <string>

namespace GoogleMobileAds::Api {

struct AdValue {
  enum class PrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
  PrecisionType Precision = PrecisionType::Unknown;
  int64_t Value = 0;  // micros of the currency
  std::string CurrencyCode = "USD";
};

}  // namespace GoogleMobileAds::Api
