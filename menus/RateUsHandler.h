#pragma once
// The rate-us panel: five star buttons (FillImage 0.2 ... 1.0), "later" and close.
// Four or five stars mark the player as rated and start the store's review; fewer stars only
// close the panel. Both close it a second later with the thank-you panel; close (x) closes it
// at once without one. "Later" appears 2 s after the panel opens.
#include <vector>

#include "engine/core/SceneObject.h"
#include "menus/ThanksPanel.h"

namespace Torvik::Smackaroo::Scripts::Ui {

class RateUsHandler : public engine::Behaviour {
  SMK_CLASS(RateUsHandler, engine::Behaviour)
 public:
  engine::Ref<engine::SceneObject> Hand;
  std::vector<engine::Ref<engine::SceneObject>> AllStars;  // the lit look of each star
  engine::Ref<engine::SceneObject> reviewManager;
  engine::Ref<engine::SceneObject> laterBtn;
  engine::Ref<ThanksPanel> thanksPanel;

  void OnEnabled() override;
  void OnDisabled() override;

  void FillImage(float fillAmount);
  void RateUs();
  void LaterClick();
  void CloseThis();
  void ClosePanel();
  void ShowLaterButton();

  // Stars lit by the last FillImage.
  int LitStars() const;
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
