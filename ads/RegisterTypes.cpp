/*
 * Registers the ad components and enums with the engine and connects the ad layer to the code
 * below it. The lower layers do not call ads directly: they raise level-flow events or call
 * function slots, and this function fills both. It runs its work once per process.
 */
#include "ads/RegisterTypes.h"

#include "ads/AdmobManager.h"
#include "ads/Ads.h"
#include "ads/AdsCaller.h"
#include "ads/AdsManager.h"
#include "ads/AdsUI.h"
#include "ads/AppOpenAdCaller.h"
#include "ads/NoAdPanel.h"
#include "ads/UmpManager.h"
#include "ads/metica/MeticaAdsConfig.h"
#include "ads/metica/MeticaAdsManager.h"
#include "ads/metica/MeticaAdsRunner.h"
#include "ads/metica/ThreadDispatcher.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/PrimaryAdNetwork.h"
#include "core/LevelFlowEvents.h"

namespace Torvik::Smackaroo::Scripts {

void RegisterAdsTypes() {
  static bool done = false;
  // A second pass would add every listener again, and one level-flow event would then start its ad
  // action twice.
  if (done) return;
  done = true;
  ::AdmobManager::StaticClass();
  ::Ads::StaticClass();
  ::AdsCaller::StaticClass();
  ::AdsManager::StaticClass();
  ::Callbacks::StaticClass();
  ::AdsUI::StaticClass();
  ::AppOpenAdCaller::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::NoAdPanel::StaticClass();
  ::UmpManager::StaticClass();
  ::MeticaIntegration::MeticaAdsConfig::StaticClass();
  ::MeticaIntegration::MeticaAdsRunner::StaticClass();
  engine::EnumInfoOf<::MeticaIntegration::BannerPosition>();
  engine::EnumInfoOf<::MeticaIntegration::MRecPosition>();

  // What the layers below ask of ads: the level flow's announcements, whether an interstitial
  // is ready, whether the Metica layer can start, and its main-thread queue.
  using Managers::LevelFlowEvents;
  // Ads::Instance is looked up when the event fires, not here, so registration may come before the
  // object exists. Without an instance the event does nothing.
  LevelFlowEvents::GameEntered.Listen(+[](float firstAdSeconds) {
    if (::Ads::Instance) {
      ::Ads::Instance->StartAdTimer(firstAdSeconds);
      ::Ads::Instance->ShowBanner();
    }
  });
  LevelFlowEvents::LevelCompleteShown.Listen(+[] {
    if (::Ads::Instance) ::Ads::Instance->ShowRectBanner();
  });
  LevelFlowEvents::NextLevelPressed.Listen(+[] {
    if (::Ads::Instance) ::Ads::Instance->ShowInterstitial();
  });
  LevelFlowEvents::LevelCompleteHiding.Listen(+[] {
    if (::Ads::Instance && ::Ads::Instance->adsCaller) ::Ads::Instance->adsCaller->HideRectBanner();
  });
  // Without an Ads object the answer is false, so callers need no check of their own.
  LevelFlowEvents::InterstitialReady = [] { return ::Ads::Instance && ::Ads::Instance->IsInterAdReady(); };
  ::PrimaryAdNetwork::MeticaCanStart = &MeticaIntegration::MeticaAdsManager::CanInitialize;
  ::AnalyticsManager::PostToMainThread = &MeticaIntegration::ThreadDispatcher::Enqueue;
}

}  // namespace Torvik::Smackaroo::Scripts
