/*
 * Joins two counts into the button's label without clamping, so 7 and 6 give "7/6"; with no label
 * set the call does nothing.
 */
#include "shop/RewardController.h"

namespace Torvik::Smackaroo::Scripts::Ui {

void RewardController::PopulateTheButton(int curAds, int totalAds) {
  if (watchedAdsText) watchedAdsText->SetText(std::to_string(curAds) + "/" + std::to_string(totalAds));
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::RewardController;
SMK_REGISTER(RewardController, "Torvik.Smackaroo.Scripts.Ui.RewardController") {
  SMK_FIELD(watchedAdsText);
  SMK_FIELD(actionBtn);
}
