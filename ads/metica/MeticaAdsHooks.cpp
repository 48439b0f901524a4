/*
 * Forwards revenue, events, clicks and the consent question from the ad code to functions the game
 * may set. An unset hook is skipped, and a standard exception is logged here so that it does not
 * break the SDK callback or queued action that made the call.
 */
#include "ads/metica/MeticaAdsHooks.h"

#include <exception>

#include "ads/metica/MeticaAdsLog.h"

namespace MeticaIntegration {

void MeticaAdsHooks::ReportRevenue(const AdRevenueInfo& info) {
  try {
    if (OnAdRevenue) OnAdRevenue(info);
  } catch (const std::exception& e) {
    MeticaAdsLog::LogError(std::string("OnAdRevenue threw: ") + e.what());
  }
}
void MeticaAdsHooks::ReportEvent(const std::string& name, const std::map<std::string, std::any>& parameters) {
  try {
    if (OnEvent) OnEvent(name, parameters);
  } catch (const std::exception& e) {
    MeticaAdsLog::LogError(std::string("OnEvent threw: ") + e.what());
  }
}
void MeticaAdsHooks::ReportAdClicked() {
  try {
    if (OnAdClicked) OnAdClicked();
  } catch (const std::exception& e) {
    MeticaAdsLog::LogError(std::string("OnAdClicked threw: ") + e.what());
  }
}
bool MeticaAdsHooks::ReadConsent() {
  try {
    // No hook and a throwing hook both mean no consent.
    return HasUserConsent ? HasUserConsent() : false;
  } catch (const std::exception& e) {
    MeticaAdsLog::LogError(std::string("HasUserConsent threw: ") + e.what());
    return false;
  }
}

}  // namespace MeticaIntegration
