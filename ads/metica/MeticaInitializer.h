#pragma once
// Starts the Metica SDK once and hands its answer to every caller (at once when it is known).
// MeticaRemoteConfig: whether this session initialises Metica at all.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/metica/MeticaAdsConfig.h"
#include "sdk/MeticaSdk.h"
#include "sdk/SdkEvent.h"

namespace MeticaIntegration {

class MeticaInitializer {
 public:
  static void InitializeAdsWithCallback(const MeticaSdk::MeticaMediationInfo& mediationInfo,
                                        std::function<void(const MeticaSdk::InitResponse&)> onComplete);
  // False (with the error logged) when the config is missing or unusable.
  static bool TryBuildConfig(MeticaSdk::MeticaConfiguration& out);
  static const std::string& UserId();
  static inline SdkEvent<MeticaSdk::InitResponse> OnInitialized;
  static bool HasResponse();
  static void Reset();
};

struct MeticaRemoteConfig {
  static constexpr const char* Key = "Metica_UseMetica";
  static bool ShouldInitialize(const MeticaAdsConfig& config);
  static bool HasStoredValue();
  static bool Stored(bool fallback);
};

}  // namespace MeticaIntegration
