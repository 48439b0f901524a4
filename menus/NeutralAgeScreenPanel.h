#pragma once
// The one-time privacy screen of an organic install: shown when the install is found to be
// organic (OrganicUserDetected), unless it was accepted before or the remote switch
// IsToShowAgePane is off. It pauses the splash animation while shown. Its object survives
// scene changes. The two links are settings of the publisher; only web links are opened.
// While it is shown no banner ad is drawn over it (AdsCaller::HoldBackBanner).
#include <string>

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Torvik::Smackaroo::Scripts::Ui {

class NeutralAgeScreenPanel : public engine::Behaviour {
  SMK_CLASS(NeutralAgeScreenPanel, engine::Behaviour)
 public:
  engine::Ref<engine::CanvasGroup> agePanel;
  engine::Ref<engine::AnimationPlayer> animatorOfSplash;  // optional
  std::string PRIVACY_POLICY_LINK = "https://example.com/privacy-policy";
  std::string TERMS_LINK = "https://example.com/terms";

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  void ShowAgePanel();
  void ShowThePanelOnStart();
  void ShowPanel();
  void HidePanel();
  void GotoPolicySection();
  void GotoTermsSection();
  bool IsShown() const;
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
