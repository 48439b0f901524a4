#pragma once
// The shop panel's tabs: one page shown at a time, and a selection bar that squeezes, slides
// under the new tab and squeezes again. Requests during that animation are ignored. Each time
// the panel opens it shows the tab whose index is IsPlayingWithPremiumControls (0 or 1).
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/tweens/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "shop/TabItem.h"

namespace Torvik::Smackaroo::Scripts::Ui {

class TabSystem : public engine::Behaviour {
  SMK_CLASS(TabSystem, engine::Behaviour)
 public:
  engine::Ref<engine::Image> animatingBar;
  engine::Ref<engine::ScrollRect> scrollRect;
  std::vector<engine::Ref<TabItem>> allTabs;
  float springFillAmount = 0.6f;
  float springFillDelay = 0.08f;
  float movementDelayOfAnimatingBar = 0.2f;
  engine::Ease springType = engine::Ease::OutBack;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;

  void EnableTabAt(int index);
  // Handler of OpenSelectionPanelEvent.
  void OpenAppropriateTab(bool isOpen);

  int CurrentTab() const { return _curActiveTab; }
  bool IsSwitching() const { return _isSwitching; }

 private:
  void ShowPremiumTab();
  void Squeeze(std::function<void()> then);

  int _curActiveTab = 0;
  bool _isSwitching = false;
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
