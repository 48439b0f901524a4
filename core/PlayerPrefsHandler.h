#pragma once
// The game's tunables: plain static values with compiled-in defaults.
//
// They are not persistent: every launch starts from the defaults below. The splash copies
// `FetchedDataForLootBox` into `ShowLootBox` and sets `RateUsLevel` from the rate-us country
// table; the remote configuration overwrites the fields that have a remote parameter (its name
// is held in the matching string field) once its fetch completes. Main thread only.
#include <cstdint>
#include <string>

#include "core/SkinType.h"

namespace Torvik::Smackaroo::Scripts::Helpers {

class PlayerPrefsHandler {
 public:
  PlayerPrefsHandler() = delete;

  // Ads
  static inline double TimerAmount = 30;      // seconds between interstitials
  static inline double FirstInterTimer = 30;  // seconds before the first interstitial
  // Forces
  static inline double PunchForceNormal = 50;
  static inline double PunchForceAfterDeath = 200;
  static inline bool ToShakePunch = false;
  // Feature switches
  static inline bool IsToIncludeMatureLevels = true;
  static inline bool IsToIncludeDropDownMenu = false;
  static inline int64_t DropDownMenuShowLevel = 120;
  static inline bool IsToShowNextButtonOnLevelComplete = false;
  static inline bool IsToShowAgePane = false;
  static inline int64_t FetchedDataSettingAlertLevel = 50;
  static inline int64_t RateUsLevel = 349;
  static inline bool ToUseFasterLoading = false;
  static inline bool FetchedDataForLootBox = true;
  static inline bool ShowLootBox = true;
  // Revenue events. The target was authored as a single-precision 0.1 and is kept that way.
  static inline double ZeridiTargetRev = static_cast<double>(0.1f);
  static inline int64_t InterRewardedImpressionCount = 5;
  static inline int64_t AllImpressionCount = 15;
  static inline int64_t LevelRevLevelCount = 100;
  // Fetched and kept, read by no gameplay component.
  static inline int64_t FetchedDataForLevelSequence = 0;
  static inline int64_t PunchUnlockOffset = 120;
  // Remote defaults, reported when the fetch fails.
  static inline double DefaultInterTimer = 30;
  static inline double DefaultFirstInterTimer = 30;
  static inline bool DefaultMatureLevels = true;
  static inline bool DefaultDropDownMenu = false;
  static inline bool DefaultNextBtn = false;
  static inline bool DefaultAgePanel = false;
  // Game state shared between subsystems.
  static inline bool IsAllLevelPlayed = false;
  static inline Enums::SkinType CurrentSkinType = Enums::SkinType::Simple;

  // Remote parameter names.
  static inline const std::string InterstitialTimerString = "InterstitialTimer";
  static inline const std::string FirstInterTimeString = "FirstInterTimer";
  static inline const std::string PunchForceString = "NormalForce";
  static inline const std::string DeathForceString = "DeathForce";
  static inline const std::string ShakePunchString = "ShakePunch";
  static inline const std::string MatureLevels = "MatureLevels";
  static inline const std::string DropDownMenu = "DropDownMenu";
  static inline const std::string NextBtnOnLevelComplete = "NextBtnOnLevelComplete";
  static inline const std::string ShowAgePanel = "ShowAgePanel";
  static inline const std::string SettingAlertLevel = "SettingAlertLevel";
  static inline const std::string ZeridiCampaignTargetRev = "ZeridiCampaignTargetRev";
  static inline const std::string zeridi_inter_imp_count = "zeridi_inter_imp_count";
  static inline const std::string zeridi_ad_imp_count = "zeridi_ad_imp_count";
  static inline const std::string level_rev_level_count = "Zeridi_LevelNo";
  static inline const std::string LevelSequenceString = "LevelSequence";
  static inline const std::string PunchUnlockOffsetString = "PunchUnlockOffset";
  // Store key of the one-time report of the timer values.
  static inline const std::string TimerReportKey = "TimerReport";

  // Puts every tunable back to its compiled-in default (what a new launch starts with).
  // The world's reset runs it, so each test starts from a fresh launch's values.
  static void ResetToDefaults();
};

}  // namespace Torvik::Smackaroo::Scripts::Helpers
