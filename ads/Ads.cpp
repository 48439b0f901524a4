#include "ads/Ads.h"

#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using Torvik::Smackaroo::Scripts::Helpers::PrefsData;

void Ads::OnCreated() {
  if (Instance && Instance.get() != this) {
    // A second facade (the first scene loaded again): switch off at once so none of its
    // steps run, and go at the end of the frame.
    sceneObject()->SetActive(false);
    engine::Destroy(sceneObject());
    return;
  }
  Instance = this;
  engine::World::Get().KeepAcrossLoads(sceneObject());
}

void Ads::ShowBanner() {
  if (!PrefsData::AreAdsRemoved && adsCaller) adsCaller->ShowBanner();
}
void Ads::HideBanner() {
  engine::Log::Warning("Call Hide Banner here");
  if (adsCaller) adsCaller->HideBanner();
}
void Ads::ShowRectBanner() {
  if (!PrefsData::AreAdsRemoved && adsCaller) adsCaller->ShowRectBanner();
}
void Ads::HideRectBanner() {
  if (adsCaller) adsCaller->HideRectBanner();
}
void Ads::ShowInterstitial() {
  if (!PrefsData::AreAdsRemoved && adsCaller) adsCaller->ShowInterstitialAd();
}
bool Ads::IsInterAdReady() { return adsCaller && adsCaller->IsInterAdReady(); }
void Ads::StartAdTimer(float seconds) {
  if (adsCaller) adsCaller->StartAdTimer(seconds);
}
void Ads::ShowRewarded(std::function<void(bool)> callback) { (void)callback; }
bool Ads::IsRemoveAds() const { return PrefsData::AreAdsRemoved; }

void Ads::SetAppOpenInterBool(bool value) { appOpenInterBool = value; }

SMK_REGISTER(Ads, "Ads") { SMK_FIELD(adsCaller); }
