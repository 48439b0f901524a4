#pragma once
// Reward data placed in a scene: what a reward gives and the calls to run when it is given.
// It carries no behaviour of its own.
#include "core/RewardedType.h"
#include "engine/core/Component.h"
#include "engine/data/CallbackList.h"

namespace Torvik::Smackaroo::Scripts::Systems::Rewarded {

class RewardedProfile : public engine::Behaviour {
  SMK_CLASS(RewardedProfile, engine::Behaviour)
 public:
  Enums::RewardedType typeOnRewardGiven = Enums::RewardedType::UnlockRandom;
  engine::CallbackList callback;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Rewarded
