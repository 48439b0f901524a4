/*
 * Switches rateUsPanel on and off on request, without checking HasRatedBefore as RateUsInvoker
 * does, so that decision stays with the caller; an unset panel is skipped.
 */
#include "menus/RatingCaller.h"

#include "engine/core/Log.h"

namespace Torvik::Smackaroo::Scripts::Ui {

void RatingCaller::ShowRateUsPanel() {
  engine::Log::Info("Showing Rate Us man");
  if (rateUsPanel) rateUsPanel->SetActive(true);
}

void RatingCaller::HideRateUsPanel() {
  if (rateUsPanel) rateUsPanel->SetActive(false);
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::RatingCaller;
SMK_REGISTER(RatingCaller, "Torvik.Smackaroo.Scripts.Ui.RatingCaller") {
  SMK_FIELD(rateUsPanel);
  SMK_METHOD(ShowRateUsPanel);
  SMK_METHOD(HideRateUsPanel);
}
