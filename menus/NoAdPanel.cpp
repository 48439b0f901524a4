#include "menus/NoAdPanel.h"

#include "core/ExtensionMethods.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using Helpers::ExtensionMethods;

// Hidden until asked for, so a panel laid out visible in the scene does not cover the game.
void NoAdPanel::OnCreated() { ExtensionMethods::HideCanvas(canvasGroup.get()); }

void NoAdPanel::ShowNoAddPanel() { ExtensionMethods::SmoothShowCanvas(canvasGroup.get()); }

void NoAdPanel::HideNoAdPanel() { ExtensionMethods::SmoothHideCanvas(canvasGroup.get()); }

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::NoAdPanel;
SMK_REGISTER(NoAdPanel, "Torvik.Smackaroo.Scripts.Ui.NoAdPanel") {
  SMK_FIELD(canvasGroup);
  SMK_METHOD(ShowNoAddPanel);
  SMK_METHOD(HideNoAdPanel);
}
