#pragma once
// The in-level weapon list behind a button: offered from level DropDownMenuShowLevel on when
// the remote switch IsToIncludeDropDownMenu is set (checked when created and at every
// LevelComplete; once offered it stays offered). The button fades the weapon list in; choosing
// a weapon (SelectPunchEvent) fades it out again and brings the button back. While the list is
// open the button stays hidden, also through a LevelComplete.
#include "core/GameState.h"
#include "core/PunchType.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Button;
class CanvasGroup;
class TweenAnimation;
}  // namespace engine

namespace Torvik::Smackaroo::Scripts::Ui {

class DropDownComponent : public engine::Behaviour {
  SMK_CLASS(DropDownComponent, engine::Behaviour)
 public:
  engine::Ref<engine::CanvasGroup> scrollSelectionShop;
  engine::Ref<engine::TweenAnimation> shopTweenAnimation;
  engine::Ref<engine::Button> scrollShoBtn;
  bool _isToShowDropDownMenu = false;
  bool _isListOpen = false;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  void SetDropDownEnableState();
  void CheckForPunchUnlocking(Enums::GameState state);
  void HideAfterSelection(int index, Enums::PunchType type);
  void OpenScrollShopPanel();
  void CloseScrollShopPanel();

  bool isOffered() const { return _isToShowDropDownMenu; }
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
