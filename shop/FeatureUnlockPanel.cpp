/*
 * Runs the panel that offers a locked weapon, and the opener that leads to it. The opener passes
 * its card to ShowPanel, which remembers the card, fills the visuals from its data and slides the
 * frame in, then the buttons. While the panel is enabled, each reward event reaches
 * UpdateAdsCounter, which refreshes the ad label for the remembered card and hides the panel once
 * enough ads are counted. HidePanel is the shared way out, used by the counter and by
 * ContinuePlaying.
 */
#include "shop/FeatureUnlockPanel.h"

#include "core/ExtensionMethods.h"
#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/render/Texture.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "shop/ShopReports.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using Helpers::ExtensionMethods;
using Managers::GameEvents;

void FeatureUnlockPanel::OnEnabled() { GameEvents::RewardReceiveEvent.Listen(this, &FeatureUnlockPanel::UpdateAdsCounter); }
void FeatureUnlockPanel::OnDisabled() { GameEvents::RewardReceiveEvent.Remove(this, &FeatureUnlockPanel::UpdateAdsCounter); }

// Sends both buttons to the same local x; callers pass btnPosition.x to bring them in and
// btnPosition.y to send them out.
void FeatureUnlockPanel::SlideButtons(float x) {
  for (RewardController* b : {rewardControllingBtn.get(), playMoreLevelsBtn.get()})
    if (b) engine::Tweens::LocalMoveX(b->transform(), x, 0.25f).SetEase(engine::Ease::OutBack);
}

void FeatureUnlockPanel::ShowPanel(Systems::PunchShopItem* card) {
  if (canvasGroup) ExtensionMethods::SmoothShowCanvas(canvasGroup.get());
  // A slide still running from an earlier show or hide would fight the new one over the frame's x,
  // so it is stopped first.
  if (frameRect) engine::Tweens::Kill(frameRect.get());
  _curSelectedCard = card;
  // A card without data still opens the panel and sets the title, but the pictures, button labels
  // and hint keep what they had.
  ScriptableData::PunchScriptable* data = card ? card->GetPunchData() : nullptr;
  if (data) {
    if (glowImage) glowImage->color = data->gradientColor;
    if (lineImage) lineImage->color = data->gradientColor;
    if (bgStarsVfx) bgStarsVfx->SetStartColor(data->particlesColor);
    if (engine::Image* render = renderImage.get()) {
      render->sprite = engine::Resources::Load<engine::Texture>(data->renderPath);
      render->SetEnabled(static_cast<bool>(render->sprite));  // no picture drawn yet: the glow alone
    }
    if (rewardControllingBtn) rewardControllingBtn->PopulateTheButton(data->adCounter, data->adsToWatch);
    if (RewardController* play = playMoreLevelsBtn.get()) {
      // Set on every show, because the same button serves premium and ordinary cards in turn.
      play->sceneObject()->SetActive(!data->isPremium);
      play->PopulateTheButton(Helpers::PrefsData::GetLevelCount, data->levelToUnlockAfter);
    }
    if (engine::Text* hint = hintText.get()) hint->SetText(data->isPremium ? kAdsOnlyHint : kProgressHint);
  }
  if (engine::Text* title = titleText.get(); title && card) title->SetText("NEW WEAPON: " + card->GetWeaponName());
  // The slide may outlive the panel, so the callback holds a Ref and checks it before touching any
  // member.
  engine::Ref<FeatureUnlockPanel> self(this);
  auto afterFrame = [self] {
    if (!self) return;
    self->SlideButtons(self->btnPosition.x);
    if (self->backBtn) self->backBtn->SetActive(true);
  };
  // Without a frame there is no slide to wait for, so the buttons come in at once.
  if (frameRect)
    engine::Tweens::LocalMoveX(frameRect.get(), framePosition.x, 0.25f).SetEase(engine::Ease::OutBack).OnComplete(afterFrame);
  else
    afterFrame();
}

void FeatureUnlockPanel::HidePanel() {
  // The back button goes first, so it can't be pressed during the slide out. The remembered card
  // is kept, so CurrentCard still returns it after hiding.
  if (backBtn) backBtn->SetActive(false);
  if (frameRect) engine::Tweens::Kill(frameRect.get());
  SlideButtons(btnPosition.y);
  if (frameRect) engine::Tweens::LocalMoveX(frameRect.get(), framePosition.y, 0.25f).SetEase(engine::Ease::OutBack);
  if (canvasGroup) ExtensionMethods::SmoothHideCanvas(canvasGroup.get());
}

void FeatureUnlockPanel::WatchAdToUnlock() {
  if (Systems::PunchShopItem* card = _curSelectedCard.get()) Systems::ShopReports::WatchAdFor(card->GetPunchType());
}

void FeatureUnlockPanel::ContinuePlaying() {
  HidePanel();
  GameEvents::CloseFeaturePanelEvent.Send();
}

// Rewards for other weapons are ignored. With 3 ads needed, a count of 2 only updates the label,
// while 3 updates it and hides the panel.
void FeatureUnlockPanel::UpdateAdsCounter(Enums::PunchType type) {
  Systems::PunchShopItem* card = _curSelectedCard.get();
  if (!card || card->GetPunchType() != type || !card->GetPunchData()) return;
  ScriptableData::PunchScriptable* data = card->GetPunchData();
  if (rewardControllingBtn) rewardControllingBtn->PopulateTheButton(data->adCounter, data->adsToWatch);
  if (data->adCounter >= data->adsToWatch) HidePanel();
}

void FeaturePanelOpener::OnFrame() {
  // A missing card counts as not locked, so the opener's child is hidden then too.
  bool locked = card && !card->IsUnlocked();
  // The opener's own first child carries what the player sees; the object stays active so
  // that this check keeps running.
  if (engine::Transform* t = transform(); t && t->childCount() > 0) {
    // SetActive is called only when the state differs, not on every frame.
    engine::SceneObject* shown = t->GetChild(0)->sceneObject();
    if (shown->activeSelf() != locked) shown->SetActive(locked);
  }
}

void FeaturePanelOpener::Open() {
  if (card && !card->IsUnlocked() && panel) panel->ShowPanel(card.get());
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::FeaturePanelOpener;
using Torvik::Smackaroo::Scripts::Ui::FeatureUnlockPanel;
SMK_REGISTER(FeatureUnlockPanel, "Torvik.Smackaroo.Scripts.Ui.FeatureUnlockPanel") {
  SMK_FIELD(canvasGroup);
  SMK_FIELD(frameRect);
  SMK_FIELD(framePosition);
  SMK_FIELD(btnPosition);
  SMK_FIELD(renderImage);
  SMK_FIELD(glowImage);
  SMK_FIELD(lineImage);
  SMK_FIELD(bgStarsVfx);
  SMK_FIELD(backBtn);
  SMK_FIELD(rewardControllingBtn);
  SMK_FIELD(playMoreLevelsBtn);
  SMK_FIELD(titleText);
  SMK_FIELD(hintText);
  SMK_METHOD(HidePanel);
  SMK_METHOD(WatchAdToUnlock);
  SMK_METHOD(ContinuePlaying);
}
SMK_REGISTER(FeaturePanelOpener, "Torvik.Smackaroo.Scripts.Ui.FeaturePanelOpener") {
  SMK_FIELD(card);
  SMK_FIELD(panel);
  SMK_METHOD(Open);
}
