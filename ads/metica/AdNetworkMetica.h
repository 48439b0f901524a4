#pragma once
// The Metica network: starts the SDK through MeticaInitializer, applies consent, reads the
// user's smart-floors group and reports it.
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "sdk/MeticaSdk.h"

namespace MeticaIntegration {

class AdNetworkMetica {
 public:
  static inline std::map<std::string, std::any> RevenuePayload;
  static inline std::optional<MeticaSdk::SmartFloors> SmartFloorsResult;
  static inline bool _initializationFinished = false;

  void Initialize(const std::string& maxSdkKey, std::function<void()> onInitialized);
  static void ApplyConsent();
  static void SendDetailsEvent(const std::string& meticaUserGroup);
  static std::string GetUserGroup();
};

}  // namespace MeticaIntegration
