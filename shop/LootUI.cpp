/*
 * Turns an alert object on and off in answer to weapon events, listening only while enabled.
 */
#include "shop/LootUI.h"

#include "core/GameEvents.h"
#include "core/PrefsData.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using Managers::GameEvents;

void LootUI::OnEnabled() {
  GameEvents::UnlockPunchEvent.Listen(this, &LootUI::PlayUnlockingVfx);
  GameEvents::SelectPunchEvent.Listen(this, &LootUI::HideAlert);
}
void LootUI::OnDisabled() {
  GameEvents::UnlockPunchEvent.Remove(this, &LootUI::PlayUnlockingVfx);
  GameEvents::SelectPunchEvent.Remove(this, &LootUI::HideAlert);
}

// The type is ignored: an unlock of whichever weapon raises the alert, unless
// IsPlayingWithPremiumControls is 1.
void LootUI::PlayUnlockingVfx(Enums::PunchType) {
  if (Helpers::PrefsData::IsPlayingWithPremiumControls == 1) return;
  if (alertBtn) alertBtn->SetActive(true);
}

// Has no premium check, so an alert raised earlier still goes away.
void LootUI::HideAlert(int, Enums::PunchType) {
  if (alertBtn) alertBtn->SetActive(false);
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::LootUI;
SMK_REGISTER(LootUI, "Torvik.Smackaroo.Scripts.Ui.LootUI") { SMK_FIELD(alertBtn); }
