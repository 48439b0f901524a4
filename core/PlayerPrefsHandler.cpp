/*
 * Assigns the shared static tunables the same values as their initialisers in the class, so a
 * default must be changed in both places or a reset will differ from a fresh launch.
 */
#include "core/PlayerPrefsHandler.h"

namespace Torvik::Smackaroo::Scripts::Helpers {

void PlayerPrefsHandler::ResetToDefaults() {
  TimerAmount = 30;
  FirstInterTimer = 30;
  PunchForceNormal = 50;
  PunchForceAfterDeath = 200;
  ToShakePunch = false;
  IsToIncludeMatureLevels = true;
  IsToIncludeDropDownMenu = false;
  DropDownMenuShowLevel = 120;
  IsToShowNextButtonOnLevelComplete = false;
  IsToShowAgePane = false;
  FetchedDataSettingAlertLevel = 50;
  RateUsLevel = 349;
  ToUseFasterLoading = false;
  FetchedDataForLootBox = true;
  ShowLootBox = true;
  // The widened float is slightly above the double 0.1; a plain 0.1 here would not equal the
  // initial value.
  ZeridiTargetRev = static_cast<double>(0.1f);
  InterRewardedImpressionCount = 5;
  AllImpressionCount = 15;
  LevelRevLevelCount = 100;
  FetchedDataForLevelSequence = 0;
  PunchUnlockOffset = 120;
  DefaultInterTimer = 30;
  DefaultFirstInterTimer = 30;
  DefaultMatureLevels = true;
  DefaultDropDownMenu = false;
  DefaultNextBtn = false;
  DefaultAgePanel = false;
  IsAllLevelPlayed = false;
  CurrentSkinType = Enums::SkinType::Simple;
}

}  // namespace Torvik::Smackaroo::Scripts::Helpers
