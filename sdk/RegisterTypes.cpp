/*
 * Requests the type information of three SDK components and one enum, once per process; later
 * calls return at once.
 */
#include "sdk/RegisterTypes.h"

#include "sdk/Adjust.h"
#include "sdk/AppMetrica.h"
#include "sdk/GameAnalytics.h"
#include "sdk/InAppReview.h"

void RegisterSdkTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  AdjustComponent::StaticClass();
  AppMetricaComponent::StaticClass();
  GameAnalyticsSettings::StaticClass();
  engine::EnumInfoOf<Google::Play::Review::ReviewErrorCode>();
}
