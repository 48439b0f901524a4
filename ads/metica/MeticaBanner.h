#pragma once
// The Metica banner view: created at its position code, auto-refreshed; a failed load is tried
// again 3 s later while the game still wants the banner (one retry waits at a time).
#include <string>

#include "ads/metica/MeticaAdsConfig.h"

namespace MeticaIntegration {

struct AdViewInfo {
  MeticaIntegration::BannerPosition BannerPosition = MeticaIntegration::BannerPosition::Bottom;
  MRecPosition MrecPosition = MRecPosition::Center;
  engine::Vec2 MrecOffset;
  BannerSize bannerSize = BannerSize::Banner;
};

class MeticaBanner {
 public:
  std::string adUnitId;
  AdViewInfo bannerInfo;
  bool hasBanner = false, isLoading = false, _isBannerActive = false;
  AutoRefresh refreshStatus = AutoRefresh::NotSet;
  bool retryPending = false;  // a 3 s retry is waiting

  static int PositionCode(MeticaIntegration::BannerPosition p);
  void Initialize(const std::string& id);
  bool HasBanner();
  void LoadBanner();
  void ShowBanner();
  void HideBanner();
  void SetBannerAutoRefreshStatus(AutoRefresh value);
};

}  // namespace MeticaIntegration
