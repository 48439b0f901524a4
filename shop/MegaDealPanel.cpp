/*
 * Fades a promotional canvas in or out on request, starting from hidden.
 */
#include "shop/MegaDealPanel.h"

#include "core/ExtensionMethods.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using Helpers::ExtensionMethods;

// Hides without the fade that EnablePanel uses, so the panel is not seen fading out when it is
// created.
void MegaDealPanel::OnCreated() {
  if (panel) ExtensionMethods::HideCanvas(panel.get());
}

void MegaDealPanel::EnablePanel(bool toShow) {
  if (!panel) return;
  if (toShow) ExtensionMethods::SmoothShowCanvas(panel.get());
  else ExtensionMethods::SmoothHideCanvas(panel.get());
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::MegaDealPanel;
SMK_REGISTER(MegaDealPanel, "Torvik.Smackaroo.Scripts.Ui.MegaDealPanel") {
  SMK_FIELD(panel);
  SMK_METHOD(EnablePanel);
}
