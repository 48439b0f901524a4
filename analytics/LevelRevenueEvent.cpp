/*
 * Keeps two persistent sums of ad revenue: the running one, and one already due but still waiting
 * for Firebase. AddRevenue feeds the running sum; OnLevelPlayed counts levels and, when the count
 * is reached, clears it and either sends it or moves it to the waiting sum. SendPending empties
 * the waiting sum once Firebase is up.
 */
#include "analytics/LevelRevenueEvent.h"

#include <cmath>

#include "analytics/FirebaseManager.h"
#include "analytics/InvariantNumber.h"
#include "core/PlayerPrefsHandler.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "sdk/FirebaseAnalytics.h"

using Firebase::Analytics::FirebaseAnalytics;
using Firebase::Analytics::Parameter;
using Torvik::Smackaroo::Scripts::Helpers::PlayerPrefsHandler;

double LevelRevenueEvent::GetDouble(const std::string& key) {
  if (!engine::Store::HasKey(key)) return 0;
  const std::string text = engine::Store::GetString(key, "0");
  double v = 0;
  std::string why;
  // NaN would pass the test for negatives below and turn each later sum into NaN, so finiteness is
  // checked first.
  if (!InvariantNumber::TryParse(text, v) || !std::isfinite(v))
    why = "which is not an amount";
  else if (v < 0)
    why = "below the least amount 0";
  else
    return v;
  engine::Log::Warning("[LevelRevenue] \"" + key + "\" holds \"" + text + "\", " + why + "; 0 is stored instead");
  SetDouble(key, 0);
  return 0;
}

void LevelRevenueEvent::SetDouble(const std::string& key, double value) {
  engine::Store::SetString(key, InvariantNumber::ToText(value));
}

void LevelRevenueEvent::AddRevenue(double revenue) {
  if (revenue > 0 && PlayerPrefsHandler::LevelRevLevelCount > 0) SetDouble(RevenueKey, GetDouble(RevenueKey) + revenue);
}

void LevelRevenueEvent::OnLevelPlayed() {
  // Runs before the switch-off test, so an amount already held still goes out after the tunable
  // drops to 0.
  SendPending();
  if (PlayerPrefsHandler::LevelRevLevelCount <= 0) return;
  int levels = engine::Store::GetCount(LevelsPlayedKey) + 1;
  // With a tunable of 3, levels 1 and 2 just store the count; the third resets it to 0 and closes
  // the sum.
  if (levels < PlayerPrefsHandler::LevelRevLevelCount) {
    engine::Store::SetInt(LevelsPlayedKey, levels);
    return;
  }
  double revenue = GetDouble(RevenueKey);
  engine::Store::SetInt(LevelsPlayedKey, 0);
  SetDouble(RevenueKey, 0);
  if (revenue <= 0) {
    engine::Log::Info("[LevelRevenue] no revenue over " + std::to_string(levels) + " levels, event skipped");
  } else if (FirebaseManager::IsFirebaseInitialized()) {
    Send(revenue);
  } else {
    // Adds to what is held: 0.50 waiting plus 0.25 now due later goes out as one event of 0.75.
    SetDouble(PendingKey, GetDouble(PendingKey) + revenue);
    engine::Log::Info("[LevelRevenue] Firebase not ready, holding " + InvariantNumber::ToText(revenue) + " USD");
  }
}

void LevelRevenueEvent::SendPending() {
  if (!FirebaseManager::IsFirebaseInitialized()) return;
  double pending = GetDouble(PendingKey);
  if (pending <= 0) return;
  Send(pending);
  SetDouble(PendingKey, 0);
}

void LevelRevenueEvent::Send(double revenue) {
  FirebaseAnalytics::LogEvent(EventName, {Parameter("value", revenue), Parameter("currency", "USD")});
  engine::Log::Info(std::string("[LevelRevenue] ") + EventName + ": " + InvariantNumber::ToText(revenue) + " USD");
}
