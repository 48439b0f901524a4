#include "ads/NoAdPanel.h"

#include "ads/Ads.h"
#include "core/ExtensionMethods.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using Helpers::ExtensionMethods;

// Hidden until asked for, so a panel laid out visible in the scene does not cover the game.
// The ad caller that shows it is kept across scene loads, so the panel of each loaded game
// scene hands itself over.
void NoAdPanel::OnCreated() {
  ExtensionMethods::HideCanvas(canvasGroup.get());
  if (Ads* ads = Ads::Instance.get())
    if (AdsCaller* caller = ads->adsCaller.get()) caller->noAdPanel = this;
}

void NoAdPanel::ShowNoAddPanel() { ExtensionMethods::SmoothShowCanvas(canvasGroup.get()); }

void NoAdPanel::HideNoAdPanel() { ExtensionMethods::SmoothHideCanvas(canvasGroup.get()); }

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::NoAdPanel;
SMK_REGISTER(NoAdPanel, "Torvik.Smackaroo.Scripts.Ui.NoAdPanel") {
  SMK_FIELD(canvasGroup);
  SMK_METHOD(ShowNoAddPanel);
  SMK_METHOD(HideNoAdPanel);
}
