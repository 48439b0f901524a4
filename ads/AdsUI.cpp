#include "ads/AdsUI.h"

#include "ads/Ads.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "sdk/Journal.h"

void AdsUI::OnEnabled() {
  elapsed = 0;
  AdsCaller::IsAdBreakActive = true;
  Journal::Record("Ads", "AdBreak", "", {{"at", engine::Time::unscaledTime}});
}

void AdsUI::OnDisabled() { AdsCaller::IsAdBreakActive = false; }

void AdsUI::OnFrame() {
  elapsed += engine::Time::deltaTime;
  if (elapsed < kBreakSeconds) return;
  if (Ads::Instance) Ads::Instance->ShowInterstitial();
  sceneObject()->SetActive(false);
}

SMK_REGISTER(AdsUI, "AdsUI") {}
