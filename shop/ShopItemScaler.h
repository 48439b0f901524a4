#pragma once
// Zooms one weapon card to the middle of the screen with a watch-ad button under it, and puts
// it back. A placeholder card keeps the grid's layout while the card is away. Calls made in the
// wrong state (zooming while a card is out or on its way back, putting back while idle) are
// ignored.
#include "engine/core/SceneObject.h"
#include "engine/routines/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "shop/PunchShopItem.h"

namespace Torvik::Smackaroo::Scripts::Systems {

enum class AnimationState : int { Idle = 0, Scale = 1, Unscale = 2 };
SMK_ENUM(AnimationState, "Torvik.Smackaroo.Scripts.Systems.AnimationState", Idle, Scale, Unscale)

class ShopItemScaler : public engine::Behaviour {
  SMK_CLASS(ShopItemScaler, engine::Behaviour)
 public:
  engine::Ref<engine::Transform> scalingParentObj;
  engine::Ref<engine::Transform> gridLayoutParent;
  engine::Ref<engine::CanvasGroup> blurBar;
  engine::Ref<engine::Transform> blankCardObj;
  AnimationState curAnimState = AnimationState::Idle;
  engine::Ref<engine::SceneObject> adBtn;

  void ScaleTheSelectedCard(PunchShopItem* card);
  void ResetTheSelectedCard();
  void AdBtnCallback();

  PunchShopItem* CurrentCard() const { return _curSelectedCard.get(); }

 private:
  int _mySiblingIndex = 0;
  engine::Ref<PunchShopItem> _curSelectedCard;
  engine::WaitForSeconds _delay{0.5f};
  engine::RoutineHandle _showAdBtn;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems
