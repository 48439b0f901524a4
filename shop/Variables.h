#pragma once
// The weapon that the rewarded ad being shown is for: set just before a rewarded ad is
// requested, read in the ad's completion callback.
#include "core/PunchType.h"

namespace Torvik::Smackaroo::Scripts::Helpers {

class Variables {
 public:
  Variables() = delete;
  static inline Enums::PunchType RewardedItemType = Enums::PunchType::Simple;
};

}  // namespace Torvik::Smackaroo::Scripts::Helpers
