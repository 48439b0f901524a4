#pragma once
// The thank-you panel after rating: shown, and its heart animation played a second later.
#include "engine/core/SceneObject.h"
#include "engine/tweens/TweenAnimation.h"

namespace Torvik::Smackaroo::Scripts::Ui {

class ThanksPanel : public engine::Behaviour {
  SMK_CLASS(ThanksPanel, engine::Behaviour)
 public:
  engine::Ref<engine::TweenAnimation> heartAnim;
  engine::Ref<engine::SceneObject> panel;

  void ShowThanksPanel();
  void CloseThanksPanel();
  void PlayHeart();
  bool IsShown() const { return panel && panel->activeSelf(); }
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
