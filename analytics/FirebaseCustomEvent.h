#pragma once
// Turns ad revenue into Firebase events that campaigns optimise for: one event each time the
// accumulated revenue reaches the target ("custom_ad_impression"), every N interstitial
// impressions ("count_ad_impression") and every M impressions of any format
// ("count_ad_impression_all"), each carrying the revenue of its batch. The running totals
// persist in the store (as invariant text) and restart when their event is sent. The events
// are sent whether or not Firebase is initialised. Main thread only (the store).
#include <string>

class FirebaseCustomEvent {
 public:
  static void CheckTheRevenue(double revenue);
  static void CheckInterRewardedImpressionForRevenue(double revenue);
  static void CheckAllImpressionForRevenue(double revenue);

  // Store keys.
  static constexpr const char* RevenueAddKey = "revenue_add";
  static constexpr const char* RevenueAddOnImpressionKey = "revenue_add_OnImpression";
  static constexpr const char* ImpressionCountKey = "ImpressionCount";
  static constexpr const char* revenue_add_OnAllImpression = "revenue_add_OnAllImpression";
  static constexpr const char* AllImpressionCount = "AllImpressionCount";

  // Thresholds, read live from the tunables.
  static double revenue_maxValue();
  static int ImpressionCountForInterAndRewarded();
  static int TargetAllImpressionCount();
};
