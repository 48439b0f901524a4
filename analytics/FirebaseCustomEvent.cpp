/*
 * Adds ad revenue to stored running totals and sends a batch event when a total or an impression
 * count reaches its threshold. One total is measured against a revenue target; the other two go
 * through CountImpression, which pairs a count with a total under their own store keys.
 * SendRevenueEvent passes the batch to Firebase as parameters and to AppMetrica as nested text,
 * and the batch then restarts from zero.
 */
#include "analytics/FirebaseCustomEvent.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/AppmetricaAnalytics.h"
#include "analytics/InvariantNumber.h"
#include "analytics/LevelRevenueEvent.h"
#include "core/PlayerPrefsHandler.h"
#include "engine/store/Store.h"
#include "sdk/FirebaseAnalytics.h"

using Firebase::Analytics::FirebaseAnalytics;
using Firebase::Analytics::Parameter;
using Torvik::Smackaroo::Scripts::Helpers::PlayerPrefsHandler;

namespace {
std::string T(double v) { return InvariantNumber::ToText(v); }

void SendRevenueEvent(const char* name, double total) {
  FirebaseAnalytics::LogEvent(name, {Parameter("value", total), Parameter("currency", "USD")});
  AppmetricaAnalytics::ReportCustomEvent(AnalyticsType::Monetization, {name, T(total)});
}

// Counts one impression towards an impression-count event.
void CountImpression(double revenue, const char* countKey, const char* totalKey, int threshold, const char* event,
                     const char* logPrefix) {
  // With a threshold of 5, impressions 1 to 4 just store the new count and total; the fifth sends
  // the revenue of all five and resets both. The threshold is passed in afresh on each call, so
  // lowering it below a stored count sends the event on the next impression.
  int count = engine::Store::GetCount(countKey) + 1;
  double before = LevelRevenueEvent::GetDouble(totalKey);
  double total = before + revenue;
  if (count < threshold) {
    LevelRevenueEvent::SetDouble(totalKey, total);
    engine::Store::SetInt(countKey, count);
    return;
  }
  SendRevenueEvent(event, total);
  AnalyticsManager::ShowLogs(std::string(logPrefix) + T(before) + ":" + std::to_string(threshold));
  engine::Store::SetString(totalKey, "0");
  engine::Store::SetInt(countKey, 0);
}
}  // namespace

double FirebaseCustomEvent::revenue_maxValue() { return PlayerPrefsHandler::ZeridiTargetRev; }
int FirebaseCustomEvent::ImpressionCountForInterAndRewarded() {
  return static_cast<int>(PlayerPrefsHandler::InterRewardedImpressionCount);
}
int FirebaseCustomEvent::TargetAllImpressionCount() { return static_cast<int>(PlayerPrefsHandler::AllImpressionCount); }

void FirebaseCustomEvent::CheckTheRevenue(double revenue) {
  AnalyticsManager::ShowLogs("RevenueAds:" + T(revenue));
  double total = LevelRevenueEvent::GetDouble(RevenueAddKey) + revenue;
  const double target = revenue_maxValue();
  AnalyticsManager::ShowLogs("RevenueAds!:" + T(total) + ":" + T(target));
  // With a target of 0.1, a stored 0.09 plus 0.02 sends 0.11 and restarts from 0; the 0.01 above
  // the target isn't carried over.
  if (total >= target) {
    SendRevenueEvent("custom_ad_impression", total);
    AnalyticsManager::ShowLogs("RevenueAds!:" + T(total) + ":" + T(target));
    engine::Store::SetString(RevenueAddKey, "0");
  } else {
    LevelRevenueEvent::SetDouble(RevenueAddKey, total);
  }
}

void FirebaseCustomEvent::CheckInterRewardedImpressionForRevenue(double revenue) {
  AnalyticsManager::ShowLogs("InterRewardedImpression:" + T(revenue));
  CountImpression(revenue, ImpressionCountKey, RevenueAddOnImpressionKey, ImpressionCountForInterAndRewarded(),
                  "count_ad_impression",
                  "RevenueAds InterRewardedImpression!:");
}

void FirebaseCustomEvent::CheckAllImpressionForRevenue(double revenue) {
  CountImpression(revenue, AllImpressionCount, revenue_add_OnAllImpression, TargetAllImpressionCount(),
                  "count_ad_impression_all",
                  "All RevenueAds!:");
}
