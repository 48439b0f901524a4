/*
 * Passes selections and rewards to analytics by enum name and runs the rewarded ad of a weapon
 * card. WatchAdFor leaves the weapon type in Variables::RewardedItemType and OnRewardedAdResult
 * reads it back, so there is room for one pending ad: a second request before the result replaces
 * the type.
 */
#include "shop/ShopReports.h"

#include <functional>

#include "ads/Ads.h"
#include "core/GameEvents.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "shop/Variables.h"

namespace Torvik::Smackaroo::Scripts::Systems {

std::string NameOf(Enums::PunchType type) { return engine::EnumName(type); }
std::string NameOf(Enums::SkinType type) { return engine::EnumName(type); }

void ShopReports::SelectingPunch(Enums::PunchType type) {
  if (ProgressionHandler* p = ProgressionHandler::Instance.get()) p->SelectingPunchEvent(NameOf(type));
}
void ShopReports::SelectingSkin(Enums::SkinType type) {
  if (ProgressionHandler* p = ProgressionHandler::Instance.get()) p->SelectingSkinEvent(NameOf(type));
}
void ShopReports::RewardReceived(Enums::PunchType type) {
  if (ProgressionHandler* p = ProgressionHandler::Instance.get()) p->SendRewardReceivedEvent(NameOf(type));
}

void ShopReports::OnRewardedAdResult(bool completed) {
  if (!completed) {
    engine::Log::Info("Ad not completed, no reward.");
    return;
  }
  Enums::PunchType type = Helpers::Variables::RewardedItemType;
  Managers::GameEvents::RewardReceiveEvent.Send(type);
  RewardReceived(type);
}

void ShopReports::WatchAdFor(Enums::PunchType type) {
  // Must be set before the ad is shown, since the result carries only a bool and not the weapon.
  Helpers::Variables::RewardedItemType = type;
  // Static and without captures, so one callback object serves each request and outlives the call.
  static const std::function<void(bool)> callback = [](bool completed) { OnRewardedAdResult(completed); };
  if (Ads* ads = Ads::Instance.get()) ads->ShowRewarded(callback);
  else engine::Log::Warning("No ad facade: the rewarded ad for " + NameOf(type) + " cannot be shown");
}

}  // namespace Torvik::Smackaroo::Scripts::Systems
