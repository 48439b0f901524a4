/*
 * Checks the credentials and registers the asset's fields by name with the engine, so that they
 * can be filled from the data asset.
 */
#include "ads/metica/MeticaAdsConfig.h"

namespace MeticaIntegration {

// Checks in a fixed order and reports only the first gap: with AppId and MaxSdkKey both empty, the
// answer names AppId. Ad unit ids are not checked.
std::string MeticaAdsConfig::Problem() const {
  if (ApiKey.empty()) return "ApiKey is empty";
  if (AppId.empty()) return "AppId is empty";
  if (MaxSdkKey.empty()) return "MaxSdkKey is empty";
  return {};
}

}  // namespace MeticaIntegration

using MeticaIntegration::MeticaAdsConfig;
SMK_REGISTER(MeticaAdsConfig, "MeticaAdsConfig") {
  SMK_FIELD(AssetName);
  SMK_FIELD(AppId);
  SMK_FIELD(ApiKey);
  SMK_FIELD(MaxSdkKey);
  SMK_FIELD(AndroidInterstitial);
  SMK_FIELD(AndroidRewarded);
  SMK_FIELD(AndroidBanner);
  SMK_FIELD(AndroidMRec);
  SMK_FIELD(IosInterstitial);
  SMK_FIELD(IosRewarded);
  SMK_FIELD(IosBanner);
  SMK_FIELD(IosMRec);
  SMK_FIELD(BannerPosition);
  SMK_FIELD(MRecPosition);
  SMK_FIELD(MRecOffset);
  SMK_FIELD(UseRemoteSwitch);
  SMK_FIELD(DefaultUseMetica);
  SMK_FIELD(MeticaSdkLogging);
  SMK_FIELD(Logging);
}
