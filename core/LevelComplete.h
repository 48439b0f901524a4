#pragma once
// The level-complete panel of the next-button flow: shown on ShowLevelComplete with the
// rectangle banner; its Next button shows an interstitial, hides the panel and the banner and
// sends GameActionEvent(LevelComplete). No LevelDone is sent in this flow. `figuresText`, when
// set, shows the level's figure as the panel comes up ("3 / 3 CHARACTERS DOWN").
#include "engine/core/SceneObject.h"
#include "engine/data/CallbackList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Torvik::Smackaroo::Scripts::Ui {

class LevelComplete : public engine::Behaviour {
  SMK_CLASS(LevelComplete, engine::Behaviour)
 public:
  engine::Ref<engine::Button> nextButton;
  engine::Ref<engine::SceneObject> levelCompleteObject;  // the panel
  engine::Ref<engine::Text> figuresText;

  void OnEnabled() override;
  void OnDisabled() override;

  // Handler of ShowLevelComplete.
  void ShowLevelComplete();
  void OnNextButtonClick();
  void HideLevelCompleteUi();
  bool IsShown() const;

 private:
  engine::ListenerId _clickListener = 0;
  engine::Ref<engine::Button> _listenedButton;
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
