/*
 * Takes one card through Idle, Scale, Unscale and back to Idle, with curAnimState deciding which
 * call may act. Scaling lifts the card out of the grid and leaves the blank card in its slot;
 * resetting moves it to the blank card's position and restores its parent and order when the move
 * ends. _curSelectedCard and _mySiblingIndex carry what the way back needs.
 */
#include "shop/ShopItemScaler.h"

#include "core/ExtensionMethods.h"
#include "engine/core/Transform.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "shop/ShopReports.h"

namespace Torvik::Smackaroo::Scripts::Systems {

using Helpers::ExtensionMethods;

void ShopItemScaler::ScaleTheSelectedCard(PunchShopItem* card) {
  if (curAnimState != AnimationState::Idle || !card) return;
  if (adBtn) adBtn->SetActive(false);
  curAnimState = AnimationState::Scale;
  if (blurBar) ExtensionMethods::SmoothShowCanvas(blurBar.get());
  _curSelectedCard = card;
  engine::Transform* t = card->transform();
  // Must be read before SetParent below, which takes the card out of the grid's order.
  _mySiblingIndex = t->GetSiblingIndex();
  if (blankCardObj) {
    blankCardObj->sceneObject()->SetActive(true);
    blankCardObj->SetSiblingIndex(_mySiblingIndex);
  }
  if (scalingParentObj) t->SetParent(scalingParentObj.get(), true);
  if (engine::RectTransform* rect = card->MyRectTransform()) ExtensionMethods::CenterTheRect(rect);
  // The return move ends after 0.25 s but its scale tween runs for 0.5 s, so a card picked again
  // at once may still be shrinking.
  engine::Tweens::Kill(t);
  engine::Tweens::Scale(t, 2.0f, 0.5f);
  // The wait equals the length of the zoom, so the button appears as the card reaches full size.
  _showAdBtn = engine::StartRoutine(this, [this]() -> engine::Routine {
    co_await _delay;
    if (adBtn) adBtn->SetActive(true);
  });
}

void ShopItemScaler::ResetTheSelectedCard() {
  if (curAnimState != AnimationState::Scale) return;
  curAnimState = AnimationState::Unscale;
  PunchShopItem* card = _curSelectedCard.get();
  if (!card) {
    // Without a card no move will finish and reset the state, and staying in Unscale would block
    // both calls.
    curAnimState = AnimationState::Idle;
    return;
  }
  engine::Transform* t = card->transform();
  engine::Tweens::Kill(t);
  if (adBtn) adBtn->SetActive(false);
  // A reset within the first half second would otherwise hide the button only for the routine to
  // show it again.
  engine::StopRoutine(_showAdBtn);
  engine::Tweens::Scale(t, 1.0f, 0.5f);
  engine::Vec3 home = blankCardObj ? blankCardObj->position() : t->position();
  // The component may be gone when the move ends, so the callback holds a Ref and tests it.
  engine::Ref<ShopItemScaler> self(this);
  engine::Tweens::Move(t, home, 0.25f).OnComplete([self] {
    if (!self) return;
    if (self->blurBar) ExtensionMethods::HideCanvas(self->blurBar.get());
    if (self->blankCardObj) self->blankCardObj->sceneObject()->SetActive(false);
    if (PunchShopItem* c = self->_curSelectedCard.get()) {
      if (self->gridLayoutParent) c->transform()->SetParent(self->gridLayoutParent.get(), true);
      // The index counts among the children of the grid, so the parent has to be restored first.
      c->transform()->SetSiblingIndex(self->_mySiblingIndex);
    }
    self->curAnimState = AnimationState::Idle;
  });
}

void ShopItemScaler::AdBtnCallback() {
  if (PunchShopItem* card = _curSelectedCard.get()) ShopReports::WatchAdFor(card->GetPunchType());
}

}  // namespace Torvik::Smackaroo::Scripts::Systems

using Torvik::Smackaroo::Scripts::Systems::ShopItemScaler;
SMK_REGISTER(ShopItemScaler, "Torvik.Smackaroo.Scripts.Systems.ShopItemScaler") {
  SMK_FIELD(scalingParentObj);
  SMK_FIELD(gridLayoutParent);
  SMK_FIELD(blurBar);
  SMK_FIELD(blankCardObj);
  SMK_FIELD(curAnimState);
  SMK_FIELD(adBtn);
  SMK_METHOD(ResetTheSelectedCard);
  SMK_METHOD(AdBtnCallback);
}
