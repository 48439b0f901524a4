/*
 * Shows and closes the thank-you panel, with the heart animation started from a delayed call.
 */
#include "menus/ThanksPanel.h"

#include "core/AudioManager.h"
#include "engine/routines/Invoke.h"

namespace Torvik::Smackaroo::Scripts::Ui {

void ThanksPanel::ShowThanksPanel() {
  if (panel) panel->SetActive(true);
  // PlayHeart is looked up by its name, so renaming the method means changing this string and the
  // registration below too.
  engine::Invoke(this, "PlayHeart", 1.0f);
}

void ThanksPanel::PlayHeart() {
  if (heartAnim) heartAnim->Play();
}

void ThanksPanel::CloseThanksPanel() {
  if (panel) panel->SetActive(false);
  if (Managers::AudioManager::Instance) Managers::AudioManager::Instance->PlaySound("BtnPress");
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::ThanksPanel;
SMK_REGISTER(ThanksPanel, "Torvik.Smackaroo.Scripts.Ui.ThanksPanel") {
  SMK_FIELD(heartAnim);
  SMK_FIELD(panel);
  SMK_METHOD(ShowThanksPanel);
  SMK_METHOD(CloseThanksPanel);
  SMK_METHOD(PlayHeart);
}
