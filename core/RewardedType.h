#pragma once
// RewardedType: what a rewarded unlock hands out.
// Member names are data: store keys and analytics names are built from them.
#include "engine/core/Reflection.h"

namespace Torvik::Smackaroo::Scripts::Enums {

enum class RewardedType : int {
  UnlockRandom = 0,
  UnlockNext = 1,
};
SMK_ENUM(RewardedType, "Torvik.Smackaroo.Scripts.Enums.RewardedType", UnlockRandom, UnlockNext)

}  // namespace Torvik::Smackaroo::Scripts::Enums
