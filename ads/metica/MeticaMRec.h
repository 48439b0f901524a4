#pragma once
// The Metica MREC view: at a position code, or at x/y computed from the offset and the screen.
#include <string>

#include "ads/metica/MeticaBanner.h"

namespace MeticaIntegration {

class MeticaMRec {
 public:
  std::string adUnitId;
  AdViewInfo bannerInfo;
  bool hasMrec = false, isLoading = false;
  AutoRefresh refreshStatus = AutoRefresh::NotSet;
  static inline float _density = 0;  // 0: not read yet

  static int PositionCode(MRecPosition p);
  // x/y in density-independent pixels for a screen of width x height pixels.
  static engine::Vec2 Coordinates(MRecPosition p, engine::Vec2 offset, float screenWidth, float screenHeight, float density);
  static float Density();
  void Initialize(const std::string& id);
  bool HasMRec();
  void LoadMRec();
  void ShowMRec();
  void HideMRec();
  void SetMRecAutoRefreshStatus(AutoRefresh value);
};

}  // namespace MeticaIntegration
