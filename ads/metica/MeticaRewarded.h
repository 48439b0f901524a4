#pragma once
// The Metica rewarded unit: at most one timed retry (2^min(n, 6) s) until a load succeeds.
#include <functional>
#include <string>

namespace MeticaIntegration {

class MeticaRewarded {
 public:
  std::string adUnitId, placementName;
  std::function<void(bool)> onRewardComplete;
  std::function<void()> onAdClosed;
  int retryAttempt = 0;
  bool requestAdOnFail = true;

  bool IsAdUnitEmpty() const { return adUnitId.empty(); }
  void Initialize(const std::string& id);
  bool HasRewarded(bool doRequest);
  void ShowRewarded(const std::string& placement, std::function<void(bool)> onRewarded, std::function<void()> onClosed);
  void LoadRewarded();
};

}  // namespace MeticaIntegration
