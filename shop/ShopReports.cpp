/*
 * Carries the shops' choices and rewards to analytics, and takes a rewarded ad from request to
 * reward. WatchAdFor notes the weapon in a shared variable, the ad's callback leads to
 * OnRewardedAdResult, and that reads the weapon back and sends RewardReceiveEvent, which the
 * weapon cards count.
 */
#include "shop/ShopReports.h"

#include <functional>

#include "ads/Ads.h"
#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "sdk/Vibration.h"
#include "shop/Variables.h"

namespace Torvik::Smackaroo::Scripts::Systems {

std::string NameOf(Enums::PunchType type) { return engine::EnumName(type); }
std::string NameOf(Enums::SkinType type) { return engine::EnumName(type); }

namespace {
// The frame and the thing of the last weapon report and of the last refusal vibration, so that
// a second shop handling the same tap stays quiet.
struct Once {
  int64_t frame = -1;
  int what = -1;
  // Compares with the last call only. Weapon 2 twice in frame 120 gives true, then false; in frame
  // 121, or after another weapon in the same frame, it gives true again.
  bool First(int kind) {
    if (frame == engine::Time::frameCount && what == kind) return false;
    frame = engine::Time::frameCount;
    what = kind;
    return true;
  }
};
Once& Slot(int i) {
  static Once slots[2];
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    // Registered once, on first use. Clearing the slots on a world reset keeps an old frame number
    // from matching one counted after it.
    engine::World::Get().AddResetHook([] { slots[0] = slots[1] = Once{}; });
  }
  return slots[i];
}
}  // namespace

void ShopReports::SelectingPunch(Enums::PunchType type) {
  if (!Slot(0).First(static_cast<int>(type))) return;
  if (ProgressionHandler* p = ProgressionHandler::Instance.get()) p->SelectingPunchEvent(NameOf(type));
}
void ShopReports::VibrateRefusal() {
  // The kind is constant, so the frame alone decides.
  if (!Slot(1).First(0)) return;
  if (Helpers::PrefsData::IsVibrationOn != 1) Vibration::VibrateSequence();  // 1: switched off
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
  // Copied before the event goes out, so the report names the rewarded weapon even if a handler
  // starts another ad.
  Enums::PunchType type = Helpers::Variables::RewardedItemType;
  Managers::GameEvents::RewardReceiveEvent.Send(type);
  RewardReceived(type);
}

void ShopReports::WatchAdFor(Enums::PunchType type) {
  // Must be set before the ad is shown: the callback receives only whether the ad was completed,
  // not the weapon. A later request overwrites it.
  Helpers::Variables::RewardedItemType = type;
  static const std::function<void(bool)> callback = [](bool completed) { OnRewardedAdResult(completed); };
  if (Ads* ads = Ads::Instance.get()) ads->ShowRewarded(callback);
  else engine::Log::Warning("No ad facade: the rewarded ad for " + NameOf(type) + " cannot be shown");
}

}  // namespace Torvik::Smackaroo::Scripts::Systems
