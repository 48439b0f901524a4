#pragma once
// Stand-in for Adjust: ad revenue, partner data-sharing options and the attribution callback.
// Journal service "Adjust": "InitSdk" (the token shown masked), "TrackAdRevenue" named after the
// source, "TrackThirdPartySharing", "Attribution" when the callback is delivered.
//
// The attribution the sandbox names ("attribution.network", after "attribution.seconds") is
// delivered once per launch on the main thread to the delegate; a delegate set after that
// moment gets it at its next frame, as the SDK hands a known attribution to a new delegate.
// Revenue and sharing calls may come from any thread.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace AdjustSdk {

struct AdjustAttribution {
  std::string Network, Campaign, Adgroup, Creative, TrackerName;
};

struct AdjustConfig {
  std::string AppToken;
  std::string Environment = "sandbox";
};

struct AdjustAdRevenue {
  explicit AdjustAdRevenue(std::string source) : Source(std::move(source)) {}
  void SetRevenue(double amount, std::string currency) {
    Revenue = amount;
    Currency = std::move(currency);
  }
  std::string Source;
  double Revenue = 0;
  std::string Currency;
  std::string AdRevenueNetwork;
  std::string AdRevenueUnit;
  std::string AdRevenuePlacement;
};

class AdjustThirdPartySharing {
 public:
  // No value: the record carries no enabled/disabled state.
  explicit AdjustThirdPartySharing(std::optional<bool> isEnabled) : isEnabled_(isEnabled) {}
  void AddGranularOption(const std::string& partner, const std::string& key, const std::string& value) {
    granular_[partner][key] = value;
  }
  const std::optional<bool>& IsEnabled() const { return isEnabled_; }
  const std::map<std::string, std::map<std::string, std::string>>& GranularOptions() const { return granular_; }

 private:
  std::optional<bool> isEnabled_;
  std::map<std::string, std::map<std::string, std::string>> granular_;
};

class Adjust {
 public:
  static void InitSdk(const AdjustConfig& config);
  static bool IsStarted();
  static void TrackAdRevenue(const AdjustAdRevenue& revenue);
  static void TrackThirdPartySharing(const AdjustThirdPartySharing& sharing);
  static void SetAttributionChangedDelegate(std::function<void(const AdjustAttribution&)> fn);
};

}  // namespace AdjustSdk

// The SDK's component: its app token and environment are settings of the scene. Starts the
// SDK when created.
class AdjustComponent : public engine::Behaviour {
  SMK_CLASS(AdjustComponent, engine::Behaviour)
 public:
  std::string appToken;
  std::string environment = "sandbox";
  void OnCreated() override;
};
