/*
 * Ties a timed ad break to the active state of its scene object. Enabling resets the clock and
 * raises AdsCaller::IsAdBreakActive, each frame advances the clock and the bar, and disabling
 * lowers the flag and hides the panel. The panel is built on first use and afterwards only hidden
 * and shown. Timing does not depend on it, so a headless run still reaches the interstitial.
 */
#include "ads/AdsUI.h"

#include <algorithm>

#include "ads/Ads.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilders.h"
#include "sdk/Journal.h"

void AdsUI::ShowPanel(bool visible) {
  if (engine::Screen::headless) return;
  if (visible && !panel_) {
    engine::RectTransform* canvas = engine::ui::CreateCanvas("AdBreak", {540, 960}, 28000);
    engine::World::Get().KeepAcrossLoads(canvas->sceneObject());
    engine::Image* back = engine::ui::CreateImage("Backdrop", canvas, {0, 0}, {0, 0, 0, 0.55f});
    back->rectTransform()->SetAnchors({0, 0}, {1, 1});
    back->rectTransform()->SetSizeDelta({0, 0});
    engine::Image* card = engine::ui::CreateImage("Card", canvas, {420, 200}, {0.97f, 0.97f, 0.98f, 1});
    engine::ui::Style style = engine::ui::DefaultStyle();
    style.fontSize = 34;
    engine::Text* title = engine::ui::CreateText("Title", card->rectTransform(), "Ad break", {380, 60}, style);
    title->alignment = engine::TextAnchor::MiddleCenter;
    title->rectTransform()->SetAnchoredPosition({0, 40});
    engine::Image* track = engine::ui::CreateImage("Track", card->rectTransform(), {340, 24}, {0.85f, 0.86f, 0.9f, 1});
    track->rectTransform()->SetAnchoredPosition({0, -40});
    engine::Image* bar = engine::ui::CreateImage("Bar", track->rectTransform(), {0, 0}, {0.2f, 0.55f, 0.95f, 1});
    // Both anchors start at the track's left edge and the size delta is zero, so moving the right
    // anchor alone sets the bar's width.
    bar->rectTransform()->SetAnchors({0, 0}, {0, 1});
    bar->rectTransform()->SetPivot({0, 0.5f});
    bar->rectTransform()->SetSizeDelta({0, 0});
    bar->rectTransform()->SetAnchoredPosition({0, 0});
    bar_ = bar->rectTransform();
    panel_ = canvas->sceneObject();
  }
  if (panel_) panel_->SetActive(visible);
}

void AdsUI::OnEnabled() {
  elapsed = 0;
  AdsCaller::IsAdBreakActive = true;
  ShowPanel(true);
  Journal::Record("Ads", "AdBreak", "", {{"at", engine::Time::unscaledTime}});
}

void AdsUI::OnDisabled() {
  AdsCaller::IsAdBreakActive = false;
  ShowPanel(false);
}

void AdsUI::OnFrame() {
  elapsed += engine::Time::deltaTime;
  // bar_ is null when no panel was built. At 0.5 s the anchor is 0.5 / 2 = 0.25, which is 85 of
  // the track's 340 units; min stops a late last frame from overshooting.
  if (bar_) bar_->SetAnchorMax({std::min(elapsed / kBreakSeconds, 1.0f), 1});
  if (elapsed < kBreakSeconds) return;
  // Called before the object goes inactive, so IsAdBreakActive is still true during this call.
  if (Ads::Instance) Ads::Instance->ShowInterstitial();
  sceneObject()->SetActive(false);
}

SMK_REGISTER(AdsUI, "AdsUI") {}
