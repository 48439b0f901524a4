#include "ads/AdsCaller.h"

#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using Torvik::Smackaroo::Scripts::Helpers::PrefsData;

void AdsCaller::OnFrame() {
  if (!startTimer || _adReady) return;
  time -= engine::Time::deltaTime;
  if (time <= 0) {
    startTimer = false;
    _adReady = true;
  }
}

void AdsCaller::StartAdTimer(float seconds) {
  if (PrefsData::AreAdsRemoved) {
    startTimer = false;
    _adReady = false;
    engine::Log::Info("Cant show Ads");
    return;
  }
  time = seconds;
  startTimer = true;
}

bool AdsCaller::IsInterstitialAvailable() const {
  if (PrefsData::AreAdsRemoved) return false;
  return StandInInterstitialAvailable;
}

bool AdsCaller::IsInterAdReady() {
  if (!_adReady || !IsInterstitialAvailable()) return false;
  _adReady = false;
  return true;
}

void AdsCaller::ShowInterstitialAd() {
  if (PrefsData::AreAdsRemoved) return;
  StartAdTimer(adDelayNormal);
}

void AdsCaller::ShowBanner() {}
void AdsCaller::HideBanner() {}
void AdsCaller::ShowRectBanner() {}
void AdsCaller::HideRectBanner() {}

SMK_REGISTER(AdsCaller, "AdsCaller") {
  SMK_FIELD(time);
  SMK_FIELD(startTimer);
  SMK_FIELD(adDelayNormal);
  SMK_FIELD(adDelayFirst);
}
