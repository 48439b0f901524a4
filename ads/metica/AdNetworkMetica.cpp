/*
 * Starts the Metica SDK through MeticaInitializer and, in its callback, applies consent, stores
 * the smart-floors answer and reports the user's group. The state is static, so the ad units can
 * copy RevenuePayload without holding a network object. The caller's onInitialized runs last, when
 * group and payload are already set.
 */
#include "ads/metica/AdNetworkMetica.h"

#include <cstdio>

#include "ads/metica/MeticaAdsHooks.h"
#include "ads/metica/MeticaAdsLog.h"
#include "ads/metica/MeticaInitializer.h"
#include "engine/core/Time.h"

namespace MeticaIntegration {

void AdNetworkMetica::Initialize(const std::string& maxSdkKey, std::function<void()> onInitialized) {
  SmartFloorsResult.reset();
  RevenuePayload.clear();
  _initializationFinished = false;
  MeticaAdsLog::Log("Initializing Metica SDK v" + MeticaSdk::Metica::Version() + "...");
  MeticaSdk::MeticaMediationInfo info{"MAX", maxSdkKey};
  double start = engine::Time::realtimeSinceStartup;
  // The callback captures start and onInitialized by value and not this, so it stays valid after
  // Initialize has returned.
  MeticaInitializer::InitializeAdsWithCallback(info, [start, onInitialized](const MeticaSdk::InitResponse& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "Metica SDK initialization took %.3f seconds.", engine::Time::realtimeSinceStartup - start);
    MeticaAdsLog::Log(buf);
    ApplyConsent();
    SmartFloorsResult = r.smartFloors;
    // Must be set before GetUserGroup, which would otherwise answer "Initializing" when the
    // response has no smart floors.
    _initializationFinished = true;
    std::string group = GetUserGroup();
    RevenuePayload = {{"Metica_UserGroup", group}};
    MeticaAdsLog::Log("Current user is part of " + group);
    SendDetailsEvent(group);
    MeticaAdsLog::Log("Successfully initialized");
    if (onInitialized) onInitialized();
  });
}

void AdNetworkMetica::ApplyConsent() {
  bool consent = MeticaAdsHooks::ReadConsent();
  // The two flags are opposites: consent false gives DoNotSell true and HasUserConsent false. A
  // missing or throwing consent hook counts as false.
  MeticaSdk::Metica::SetDoNotSell(!consent);
  MeticaSdk::Metica::SetHasUserConsent(consent);
  MeticaAdsLog::Log(std::string("DoNotSell : ") + (!consent ? "True" : "False"));
  MeticaAdsLog::Log(std::string("HasUserConsent : ") + (consent ? "True" : "False"));
}

void AdNetworkMetica::SendDetailsEvent(const std::string& group) {
  MeticaAdsLog::Log("Sending Metica user-group and sdk-version to analytics: " + group);
  std::map<std::string, std::any> inner{{"UserGroup", group}, {"SdkVersion", MeticaSdk::Metica::Version()}};
  MeticaAdsHooks::ReportEvent("Monetization", {{"Metica", inner}});
}

std::string AdNetworkMetica::GetUserGroup() {
  if (SmartFloorsResult) {
    // A forced holdout wins over the group, so even a Trial user is then reported as
    // HOLDOUT_WITH_ERROR.
    if (SmartFloorsResult->isForcedHoldout) return "HOLDOUT_WITH_ERROR";
    return SmartFloorsResult->userGroup == MeticaSdk::SmartFloorsGroup::Trial ? "TRIAL" : "HOLDOUT";
  }
  return _initializationFinished ? "HOLDOUT_WITH_ERROR" : "Initializing";
}

}  // namespace MeticaIntegration
