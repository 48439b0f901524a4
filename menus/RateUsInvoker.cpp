/*
 * Activates rateUsPanel after reading HasRatedBefore afresh, so a rating made in between stops the
 * next opening; without a panel it only logs.
 */
#include "menus/RateUsInvoker.h"

#include "core/PrefsData.h"
#include "engine/core/Log.h"

namespace Torvik::Smackaroo::Scripts::Ui {

void RateUsInvoker::OnEnabled() {
  engine::Log::Info("Showing Rate Us man 1");
  if (rateUsPanel && Helpers::PrefsData::HasRatedBefore != 1) rateUsPanel->SetActive(true);
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::RateUsInvoker;
SMK_REGISTER(RateUsInvoker, "Torvik.Smackaroo.Scripts.Ui.RateUsInvoker") { SMK_FIELD(rateUsPanel); }
