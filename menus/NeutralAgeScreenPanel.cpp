/*
 * Shows the age and privacy screen when OrganicUserDetected fires, provided it was not accepted
 * before and the preferences allow it. While it is up, the splash animator is stopped and banner
 * ads are held back; HidePanel undoes both and records the acceptance.
 */
#include "menus/NeutralAgeScreenPanel.h"

#include "ads/AdsCaller.h"
#include "analytics/ProgressionHandler.h"
#include "core/ExtensionMethods.h"
#include "core/GameEvents.h"
#include "core/PlayerPrefsHandler.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/OpenUrl.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using Helpers::ExtensionMethods;
using Helpers::PlayerPrefsHandler;
using Helpers::PrefsData;
using Managers::GameEvents;

void NeutralAgeScreenPanel::OnCreated() {
  // Keeps the whole hierarchy this object belongs to, not just the object itself.
  engine::World::Get().KeepAcrossLoads(sceneObject()->transform()->root()->sceneObject());
  ExtensionMethods::HideCanvas(agePanel.get());
}

void NeutralAgeScreenPanel::OnEnabled() {
  // Paired with the removal in OnDisabled, so a disabled panel does not react to the event.
  GameEvents::OrganicUserDetected.Listen(this, &NeutralAgeScreenPanel::ShowAgePanel);
}

void NeutralAgeScreenPanel::OnDisabled() {
  GameEvents::OrganicUserDetected.Remove(this, &NeutralAgeScreenPanel::ShowAgePanel);
}

void NeutralAgeScreenPanel::ShowAgePanel() { ShowThePanelOnStart(); }

void NeutralAgeScreenPanel::ShowThePanelOnStart() {
  // IsOrganicUser is only logged; the test below does not use it.
  engine::Log::Info("AgePanel Checking Age Panel: " + std::to_string(static_cast<int>(PrefsData::IsOrganicUser)));
  // This test and the "before" event are skipped when ShowPanel is called directly.
  if (PrefsData::HasAskedForAge == 1 || !PlayerPrefsHandler::IsToShowAgePane) return;
  if (ProgressionHandler::Instance) ProgressionHandler::Instance->LogBeforePrivacyEvent();
  ShowPanel();
}

void NeutralAgeScreenPanel::ShowPanel() {
  if (animatorOfSplash) animatorOfSplash->SetEnabled(false);
  ExtensionMethods::ShowCanvas(agePanel.get());
  // the screen covers the whole picture: no banner ad over it until it is accepted
  AdsCaller::HoldBackBanner(true);
}

void NeutralAgeScreenPanel::HidePanel() {
  ExtensionMethods::HideCanvas(agePanel.get());
  AdsCaller::HoldBackBanner(false);
  // Set on closing and not on showing, so a screen that was shown but never accepted does not
  // count as asked.
  PrefsData::HasAskedForAge = 1;
  if (animatorOfSplash) animatorOfSplash->SetEnabled(true);
  if (ProgressionHandler::Instance) ProgressionHandler::Instance->LogAfterPrivacyEvent();
}

void NeutralAgeScreenPanel::GotoPolicySection() { engine::OpenUrl(PRIVACY_POLICY_LINK); }

void NeutralAgeScreenPanel::GotoTermsSection() { engine::OpenUrl(TERMS_LINK); }

// Reads the panel's interactable flag, so it relies on ShowCanvas and HideCanvas to switch that;
// with no panel set it is false.
bool NeutralAgeScreenPanel::IsShown() const { return agePanel && agePanel->interactable; }

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::NeutralAgeScreenPanel;
SMK_REGISTER(NeutralAgeScreenPanel, "Torvik.Smackaroo.Scripts.Ui.NeutralAgeScreenPanel") {
  SMK_FIELD(agePanel);
  SMK_FIELD(animatorOfSplash);
  SMK_FIELD(PRIVACY_POLICY_LINK);
  SMK_FIELD(TERMS_LINK);
  SMK_METHOD(ShowPanel);
  SMK_METHOD(HidePanel);
  SMK_METHOD(GotoPolicySection);
  SMK_METHOD(GotoTermsSection);
}
