/*
 * Opens one tab page at a time and runs the selection bar as a chain of tween callbacks: squeeze,
 * slide, squeeze. The page changes at once in EnableTabAt; only the bar lags behind. _isSwitching
 * is set when the chain starts and cleared at its end, and EnableTabAt refuses requests while it
 * is set. ShowPremiumTab breaks the chain itself, so it must clear the flag too.
 */
#include "shop/TabSystem.h"

#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using Managers::GameEvents;

void TabSystem::OnEnabled() { GameEvents::OpenSelectionPanelEvent.Listen(this, &TabSystem::OpenAppropriateTab); }
void TabSystem::OnDisabled() { GameEvents::OpenSelectionPanelEvent.Remove(this, &TabSystem::OpenAppropriateTab); }

void TabSystem::OnFirstFrame() { ShowPremiumTab(); }

void TabSystem::OpenAppropriateTab(bool isOpen) {
  engine::Log::Info("Event invoked", this);
  if (isOpen) ShowPremiumTab();
}

void TabSystem::ShowPremiumTab() {
  // Reopened while the bar still moves: the animation is cut short so that a tab is shown
  // (otherwise every tab would stay deactivated, the request being ignored mid-switch).
  if (_isSwitching) {
    if (engine::Image* bar = animatingBar.get()) {
      // The squeeze tween runs on the image and the slide on its transform, so both targets are
      // killed.
      engine::Tweens::Kill(bar);
      engine::Tweens::Kill(bar->transform());
      bar->SetFillAmount(1);
    }
    _isSwitching = false;
  }
  // Clears isActive on each tab; otherwise EnableTabAt would return early for a tab that is still
  // open.
  for (const auto& tab : allTabs)
    if (tab) tab->Deactivate();
  EnableTabAt(Helpers::PrefsData::IsPlayingWithPremiumControls == 1 ? 1 : 0);
}

void TabSystem::Squeeze(std::function<void()> then) {
  engine::Image* bar = animatingBar.get();
  if (!bar) {
    // Without a bar the next step runs at once, so the chain does not stall.
    if (then) then();
    return;
  }
  engine::UITweens::FillAmount(bar, springFillAmount, springFillDelay)
      .SetLoops(2, engine::LoopType::Yoyo)
      .OnComplete(std::move(then));
}

void TabSystem::EnableTabAt(int index) {
  if (_isSwitching) return;
  if (index < 0 || index >= static_cast<int>(allTabs.size()) || !allTabs[static_cast<size_t>(index)]) return;
  TabItem* next = allTabs[static_cast<size_t>(index)].get();
  if (next->isActive) return;
  if (_curActiveTab >= 0 && _curActiveTab < static_cast<int>(allTabs.size()) && allTabs[static_cast<size_t>(_curActiveTab)])
    allTabs[static_cast<size_t>(_curActiveTab)]->Deactivate();
  _curActiveTab = index;
  engine::RectTransform* page = next->Activate();
  if (scrollRect) {
    if (page) scrollRect->content = page;
    scrollRect->SetVerticalNormalizedPosition(1);
  }

  engine::Image* bar = animatingBar.get();
  // Returns before the flag is set, since without a bar no callback would clear it.
  if (!bar) return;
  _isSwitching = true;
  bar->SetFillAmount(1);
  // The callbacks run later, so they hold a Ref and test it in case this object has gone by then.
  engine::Ref<TabSystem> self(this);
  engine::Vec3 target = next->GetTabBtnPos();
  Squeeze([self, target, index] {
    if (!self || !self->animatingBar) {
      // The bar went away during the squeeze; the flag is released here because the rest of the
      // chain will not run.
      if (self) self->_isSwitching = false;
      return;
    }
    engine::Transform* barT = self->animatingBar->transform();
    engine::Tweens::Move(barT, target, self->movementDelayOfAnimatingBar)
        .SetEase(self->springType)
        .OnComplete([self] {
          if (!self) return;
          self->Squeeze([self] {
            if (self) self->_isSwitching = false;
          });
        });
    engine::Ref<engine::Image> barImage = self->animatingBar;
    engine::Tweens::DelayedCall(0.1f, [barImage, index] {
      // Changes the fill origin 0.1 s into the slide, halfway through the default 0.2 s, so the
      // second squeeze already uses the new tab's origin.
      if (barImage) barImage->fillOrigin = index;
    }, true);
  });
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::TabSystem;
SMK_REGISTER(TabSystem, "Torvik.Smackaroo.Scripts.Ui.TabSystem") {
  SMK_FIELD(animatingBar);
  SMK_ARRAY(allTabs);
  SMK_FIELD(scrollRect);
  SMK_FIELD(springFillAmount);
  SMK_FIELD(springFillDelay);
  SMK_FIELD(movementDelayOfAnimatingBar);
  SMK_FIELD(springType);
  SMK_METHOD(EnableTabAt);
}
