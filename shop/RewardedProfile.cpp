/*
 * Registers the reward type and callback list under the full class name.
 */
#include "shop/RewardedProfile.h"

using Torvik::Smackaroo::Scripts::Systems::Rewarded::RewardedProfile;
SMK_REGISTER(RewardedProfile, "Torvik.Smackaroo.Scripts.Systems.Rewarded.RewardedProfile") {
  SMK_FIELD(typeOnRewardGiven);
  SMK_FIELD(callback);
}
