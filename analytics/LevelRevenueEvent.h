#pragma once
// Sums the ad revenue earned over a number of completed levels (the tunable
// LevelRevLevelCount; 0 or less switches it off) and sends it as "level_count_ad_revenue".
// A sum that falls due before Firebase is initialised is held and sent when Firebase starts or
// at the next completed level. Totals persist in the store as invariant text. Main thread only.
#include <string>

class LevelRevenueEvent {
 public:
  static void AddRevenue(double revenue);
  static void OnLevelPlayed();
  static void SendPending();
  static void Send(double revenue);
  // A stored amount: missing reads as 0; text that is not a finite number ("nan", "abc") or is
  // below 0 is reported with its key and replaced by 0.
  static double GetDouble(const std::string& key);
  static void SetDouble(const std::string& key, double value);

  static constexpr const char* RevenueKey = "LevelRev_Revenue";
  static constexpr const char* LevelsPlayedKey = "LevelRev_LevelsPlayed";
  static constexpr const char* PendingKey = "LevelRev_PendingRevenue";
  static constexpr const char* EventName = "level_count_ad_revenue";
};
