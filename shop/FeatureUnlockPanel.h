#pragma once
// Presents one locked weapon, named in the title ("NEW WEAPON: " + the card's name), with its
// ways in: watch rewarded ads (label: ads watched / ads needed) or play on (label: level count /
// unlock level). A premium weapon unlocks only by ads: the play-on button is hidden and the
// hint says "ADS ONLY", as its card does. The frame slides in from the side and the buttons
// follow; the back button works only once the panel is fully in.
// On RewardReceiveEvent it must run after the weapon card has counted the ad.
#include "core/PunchType.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticles.h"
#include "shop/PunchShopItem.h"
#include "shop/RewardController.h"

namespace engine {
class RectTransform;
}

namespace Torvik::Smackaroo::Scripts::Ui {

class FeatureUnlockPanel : public engine::Behaviour {
  SMK_CLASS(FeatureUnlockPanel, engine::Behaviour)
 public:
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::RectTransform> frameRect;
  engine::Vec2 framePosition;  // x: the frame's local x when shown, y: when hidden
  engine::Vec2 btnPosition;    // the same for the two buttons
  engine::Ref<engine::Image> renderImage;
  engine::Ref<engine::Image> glowImage;
  engine::Ref<engine::Image> lineImage;
  engine::Ref<engine::UIParticles> bgStarsVfx;
  engine::Ref<engine::SceneObject> backBtn;
  engine::Ref<RewardController> rewardControllingBtn;
  engine::Ref<RewardController> playMoreLevelsBtn;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> hintText;

  static constexpr const char* kProgressHint = "Watch ads to unlock it now,\nor play on to reach its level";
  static constexpr const char* kAdsOnlyHint = "ADS ONLY\nWatch ads to unlock it";

  void OnEnabled() override;
  void OnDisabled() override;

  void ShowPanel(Systems::PunchShopItem* card);
  void HidePanel();
  void WatchAdToUnlock();
  void ContinuePlaying();
  void UpdateAdsCounter(Enums::PunchType type);

  Systems::PunchShopItem* CurrentCard() const { return _curSelectedCard.get(); }

 private:
  void SlideButtons(float x);
  engine::Ref<Systems::PunchShopItem> _curSelectedCard;
};

// Sits on a card's watch-ad button: opens the feature panel for that card.
class FeaturePanelOpener : public engine::Behaviour {
  SMK_CLASS(FeaturePanelOpener, engine::Behaviour)
 public:
  engine::Ref<Systems::PunchShopItem> card;
  engine::Ref<FeatureUnlockPanel> panel;

  void OnFrame() override;  // shown only while the card is locked
  void Open();
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
