/*
 * Drives the settings panel through the shared canvas helpers: hidden outright on creation, then
 * faded in and out on request, with a button sound for each press.
 */
#include "menus/SettingsComponent.h"

#include "core/AudioManager.h"
#include "core/ExtensionMethods.h"
#include "engine/platform/OpenUrl.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using Helpers::ExtensionMethods;
using Managers::AudioManager;

namespace {
void Press() {
  if (AudioManager::Instance) AudioManager::Instance->PlaySound("BtnPress");
}
}  // namespace

// Uses the immediate hide, not the smooth one, so no fade-out plays when the scene starts.
void SettingsComponent::OnCreated() { ExtensionMethods::HideCanvas(settingsPanel.get()); }

void SettingsComponent::ShowSettings() {
  ExtensionMethods::SmoothShowCanvas(settingsPanel.get());
  Press();
}

void SettingsComponent::HideSettings() {
  ExtensionMethods::SmoothHideCanvas(settingsPanel.get());
  Press();
}

void SettingsComponent::OpenPrivacyPolicy() {
  Press();
  engine::OpenUrl(PRIVACY_POLICY_LINK);
}

// Judged by whether the panel takes input, not by its opacity; a panel that is not set counts as
// hidden.
bool SettingsComponent::IsShown() const { return settingsPanel && settingsPanel->interactable; }

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::SettingsComponent;
SMK_REGISTER(SettingsComponent, "Torvik.Smackaroo.Scripts.Ui.SettingsComponent") {
  SMK_FIELD(settingsPanel);
  SMK_FIELD(PRIVACY_POLICY_LINK);
  SMK_METHOD(ShowSettings);
  SMK_METHOD(HideSettings);
  SMK_METHOD(OpenPrivacyPolicy);
}
