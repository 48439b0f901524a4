#pragma once
// The settings panel: shown and hidden with a 0.25 s fade, and the privacy-policy link.
// The link is a setting of the publisher (the scene sets it); only web links are opened.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Torvik::Smackaroo::Scripts::Ui {

class SettingsComponent : public engine::Behaviour {
  SMK_CLASS(SettingsComponent, engine::Behaviour)
 public:
  engine::Ref<engine::CanvasGroup> settingsPanel;
  std::string PRIVACY_POLICY_LINK = "https://example.com/privacy-policy";

  void OnCreated() override;

  void ShowSettings();
  void HideSettings();
  void OpenPrivacyPolicy();
  bool IsShown() const;
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
