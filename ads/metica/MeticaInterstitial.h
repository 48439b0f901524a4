#pragma once
// The Metica interstitial unit: loads, retries a failed load after 2^min(n, 6) s, shows.
#include <functional>
#include <string>

namespace MeticaIntegration {

class MeticaInterstitial {
 public:
  std::string adUnitId, placementName;
  std::function<void()> onAdClosed;
  int retryAttempt = 0;

  bool IsAdUnitEmpty() const { return adUnitId.empty(); }
  void Initialize(const std::string& id);
  bool HasInterstitial(bool doRequest);
  void ShowInterstitial(const std::string& placement, std::function<void()> onClosed);
  void LoadInterstitial();
  static double RetryDelay(int attempt);  // 2^min(attempt, 6)
};

}  // namespace MeticaIntegration
