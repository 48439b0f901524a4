#pragma once
// The game's wrapper over AppMetrica: custom events whose values nest into one JSON text, and
// the ad-revenue records of the MAX and AdMob reports.
#include <string>
#include <vector>

#include "analytics/AnalyticsType.h"
#include "sdk/GoogleMobileAdsAdValue.h"
#include "sdk/MaxSdkAdInfo.h"

class AppmetricaAnalytics {
 public:
  enum class AdFormat { Banner = 0, MREC = 1, Interstitial = 2, Rewarded = 3, AppOpen = 4, NativeAd = 5 };

  // Nothing for no values; else the event named after `type` with GetJsonFromParams(values).
  static void ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& values);
  // ("a", "b") gives {"a":"b"}, ("a", "b", "c") gives {"a":{"b":"c"}}, ("a") gives "a".
  // Quotes, backslashes and control characters in a value are escaped by the JSON rules, so the
  // text stays one JSON value; ordinary values come out as they are.
  static std::string GetJsonFromParams(const std::vector<std::string>& values);

  static void ReportRevenue_Applovin(const MaxSdkBase::AdInfo& info, AdFormat format, const std::string& placement);
  static void ReportRevenue_Admob(const GoogleMobileAds::Api::AdValue& value, AdFormat format,
                                  const std::string& adUnitId, const std::string& placement);
};
