#pragma once
// The full-screen shop: opened by the shop button, closed by its back button, and closed by
// itself after the player picks a weapon (not the automatic selection at start) or a skin.
// A pointing hand shows until the first such choice; "TutShown" then keeps it away for good.
#include "core/PunchType.h"
#include "core/SkinType.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"

namespace Torvik::Smackaroo::Scripts::Ui {

class ShopPanel : public engine::Behaviour {
  SMK_CLASS(ShopPanel, engine::Behaviour)
 public:
  static constexpr const char* TutShownKey = "TutShown";

  engine::Ref<engine::CanvasGroup> shopPanel;
  engine::Ref<engine::SceneObject> shopBtn;
  engine::Ref<engine::SceneObject> backBtn;
  engine::Ref<engine::SceneObject> handTut;
  engine::Ref<engine::ScrollRect> shopRect;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;

  void OpenPanel();
  void ClosePanel();
  // Handlers of CloseFeaturePanelEvent, SelectPunchEvent and SelectSkinEvent.
  void Hide();
  void HideAfterSelection(int index, Enums::PunchType type);
  void HideAfterSkinSelection(int index, Enums::SkinType type);

  bool IsOpen() const;

 private:
  void EndTutorialAndClose();
  bool _firstTime = true;
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
