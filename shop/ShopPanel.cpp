/*
 * Shows and hides the shop's canvas and sends OpenSelectionPanelEvent with each change.
 * CloseFeaturePanelEvent and weapon selections go through Hide, which swallows its first call;
 * skin selections skip that step. Both ways end in EndTutorialAndClose, which stores the tutorial
 * flag before closing.
 */
#include "shop/ShopPanel.h"

#include "core/ExtensionMethods.h"
#include "core/GameEvents.h"
#include "core/PlayerPrefsHandler.h"
#include "engine/store/Store.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using Helpers::ExtensionMethods;
using Managers::GameEvents;

void ShopPanel::OnEnabled() {
  GameEvents::CloseFeaturePanelEvent.Listen(this, &ShopPanel::Hide);
  GameEvents::SelectPunchEvent.Listen(this, &ShopPanel::HideAfterSelection);
  GameEvents::SelectSkinEvent.Listen(this, &ShopPanel::HideAfterSkinSelection);
}

void ShopPanel::OnDisabled() {
  GameEvents::CloseFeaturePanelEvent.Remove(this, &ShopPanel::Hide);
  GameEvents::SelectPunchEvent.Remove(this, &ShopPanel::HideAfterSelection);
  GameEvents::SelectSkinEvent.Remove(this, &ShopPanel::HideAfterSkinSelection);
}

void ShopPanel::OnFirstFrame() {
  if (shopRect) shopRect->SetVerticalNormalizedPosition(1);
  if (backBtn) backBtn->SetActive(false);
  if (shopBtn) shopBtn->SetActive(Helpers::PlayerPrefsHandler::ShowLootBox);
  // A missing key reads as 0, so the hand shows until a 1 has been stored.
  if (handTut) handTut->SetActive(engine::Store::GetInt(TutShownKey, 0) != 1);
}

// Reads the canvas group's raycast flag instead of keeping a flag of its own; without a canvas the
// panel counts as closed.
bool ShopPanel::IsOpen() const { return shopPanel && shopPanel->blocksRaycasts; }

void ShopPanel::OpenPanel() {
  if (shopPanel) ExtensionMethods::SmoothShowCanvas(shopPanel.get());
  GameEvents::OpenSelectionPanelEvent.Send(true);
}

void ShopPanel::ClosePanel() {
  if (shopPanel) ExtensionMethods::SmoothHideCanvas(shopPanel.get());
  GameEvents::OpenSelectionPanelEvent.Send(false);
}

void ShopPanel::EndTutorialAndClose() {
  engine::Store::SetInt(TutShownKey, 1);
  if (handTut) handTut->SetActive(false);
  ClosePanel();
}

void ShopPanel::Hide() {
  if (backBtn) backBtn->SetActive(true);
  // The selection that ScrollableShop sends at start arrives here as an ordinary SelectPunchEvent.
  // Using up the first call keeps it from ending the tutorial before the player has chosen
  // anything.
  if (_firstTime) {
    _firstTime = false;
    return;
  }
  EndTutorialAndClose();
}

void ShopPanel::HideAfterSelection(int, Enums::PunchType) { Hide(); }

// Does not look at _firstTime, so even the first skin selection closes the panel, and the flag
// stays as it was.
void ShopPanel::HideAfterSkinSelection(int, Enums::SkinType) {
  if (backBtn) backBtn->SetActive(true);
  EndTutorialAndClose();
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::ShopPanel;
SMK_REGISTER(ShopPanel, "Torvik.Smackaroo.Scripts.Ui.ShopPanel") {
  SMK_FIELD(shopPanel);
  SMK_FIELD(shopBtn);
  SMK_FIELD(backBtn);
  SMK_FIELD(handTut);
  SMK_FIELD(shopRect);
  SMK_METHOD(OpenPanel);
  SMK_METHOD(ClosePanel);
  SMK_METHOD(Hide);
}
