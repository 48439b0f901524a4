#pragma once
// The shops' analytics reports and the shared rewarded-ad flow of the weapon cards.
//
// Reports go to ProgressionHandler only when an instance exists.
#include <string>

#include "analytics/ProgressionHandler.h"
#include "core/PunchType.h"
#include "core/SkinType.h"

namespace Torvik::Smackaroo::Scripts::Systems {

struct ShopReports {
  // Where both weapon shops are enabled each one handles the same tap (or reward) and equips
  // the weapon: the selection is reported once, the repeat in the same frame is not.
  static void SelectingPunch(Enums::PunchType type);
  static void SelectingSkin(Enums::SkinType type);
  static void RewardReceived(Enums::PunchType type);
  // A tap on a locked card: one short vibration per tap, and only when vibration is switched on.
  static void VibrateRefusal();

  // Sets Variables.RewardedItemType and asks the ad facade for a rewarded ad; the shared
  // completion callback either sends RewardReceiveEvent or logs "Ad not completed, no reward.".
  static void WatchAdFor(Enums::PunchType type);
  // The shared completion callback (tests call it in place of an ad).
  static void OnRewardedAdResult(bool completed);
};

std::string NameOf(Enums::PunchType type);
std::string NameOf(Enums::SkinType type);

}  // namespace Torvik::Smackaroo::Scripts::Systems
