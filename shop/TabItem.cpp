/*
 * Switches one tab between its selected and unselected look, together with the page it controls.
 * Activate and Deactivate are mirror images: each restarts the button's scale tween, shows or
 * hides the page and sets isActive, which TabSystem reads to skip a tab that is already open.
 */
#include "shop/TabItem.h"

#include "core/ExtensionMethods.h"
#include "engine/core/Transform.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using Helpers::ExtensionMethods;

void TabItem::OnCreated() {
  if (activeBtn) _render = activeBtn->sceneObject()->GetComponent<engine::Image>();
}

engine::RectTransform* TabItem::Activate() {
  if (engine::Transform* b = activeBtn.get()) {
    // Kills the last tween and resets the scale, so quick switching neither stacks tweens nor
    // starts from a half-grown button.
    engine::Tweens::Kill(b);
    b->SetLocalScale({1, 1, 1});
    engine::Tweens::Scale(b, selectedScale, 0.15f);
  }
  if (associatedTab) ExtensionMethods::ShowCanvas(associatedTab.get());
  isActive = true;
  if (_render) _render->color = selectedColor;
  if (selectedIndicator) selectedIndicator->SetActive(true);
  // Null when the tab has no page; TabSystem then keeps the scroll view's present content.
  return associatedTab ? engine::SceneObject::Cast<engine::RectTransform>(associatedTab->transform()) : nullptr;
}

void TabItem::Deactivate() {
  if (engine::Transform* b = activeBtn.get()) {
    engine::Tweens::Kill(b);
    b->SetLocalScale({1, 1, 1});
    // With the default unSelectedScale of 1 the button snaps back in the reset above and this
    // tween changes nothing.
    engine::Tweens::Scale(b, unSelectedScale, 0.15f);
  }
  if (associatedTab) ExtensionMethods::HideCanvas(associatedTab.get());
  isActive = false;
  if (_render) _render->color = unSelectedColor;
  if (selectedIndicator) selectedIndicator->SetActive(false);
}

engine::Vec3 TabItem::GetTabBtnPos() const { return animatingBarPos ? animatingBarPos->position() : engine::Vec3{}; }

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::TabItem;
SMK_REGISTER(TabItem, "Torvik.Smackaroo.Scripts.Ui.TabItem") {
  SMK_FIELD(isActive);
  SMK_FIELD(associatedTab);
  SMK_FIELD(selectedIndicator);
  SMK_FIELD(activeBtn);
  SMK_FIELD(animatingBarPos);
  SMK_FIELD(selectedScale);
  SMK_FIELD(unSelectedScale);
  SMK_FIELD(unSelectedColor);
  SMK_FIELD(selectedColor);
}
