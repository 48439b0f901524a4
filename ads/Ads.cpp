/*
 * Passes ad requests from gameplay to adsCaller, which does the pacing and picks the network. An
 * empty adsCaller turns the forwarded calls into no-ops and makes IsInterAdReady answer false.
 * Banners and interstitials are blocked when ads are removed, but hiding stays possible so that
 * something already on screen can go away.
 */
#include "ads/Ads.h"

#include "ads/AppOpenAdCaller.h"
#include "core/PrefsData.h"
#include "engine/core/KeptInstance.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routines/Timers.h"

using Torvik::Smackaroo::Scripts::Helpers::PrefsData;

void Ads::OnCreated() { engine::TakeKeptInstance(this, Instance); }

void Ads::OnFirstFrame() {
  engine::Ref<Ads> self(this);
  engine::Timers::After(this, 2.0f, [self] {
    if (self) self->Initialize();
  }, false);
}

void Ads::Initialize() {
  if (!PrefsData::AreAdsRemoved) ShowBanner();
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
// A true answer uses up the due interstitial, so a caller that gets it is expected to show the ad
// next.
bool Ads::IsInterAdReady() { return adsCaller && adsCaller->IsInterAdReady(); }
void Ads::StartAdTimer(float seconds) {
  if (adsCaller) adsCaller->StartAdTimer(seconds);
}
void Ads::ShowRewarded(std::function<void(bool)> callback) {
  // With no adsCaller the callback is dropped without being called.
  if (!adsCaller) return;
  adsCaller->ShowRewardedAd([callback](bool success) {
    if (callback) callback(success);
  });
}
bool Ads::IsRemoveAds() const { return PrefsData::AreAdsRemoved; }
void Ads::InitializeAds() {
  if (!PrefsData::AreAdsRemoved) ShowBanner();
}
void Ads::SetAppOpenInterBool(bool value) {
  appOpenInterBool = value;
  AppOpenAdCaller::IsInterstitialAdPresent = value;
}


SMK_REGISTER(Ads, "Ads") { SMK_FIELD(adsCaller); }
