#pragma once
// The Metica layer's settings, the data asset "MeticaAdsConfig" in the game's resources:
// credentials, the MAX key used for mediation, ad-unit ids, view positions and switches.
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace MeticaIntegration {

enum class BannerPosition { Top, TopLeft, TopRight, Center, Bottom, BottomLeft, BottomRight };
enum class MRecPosition { Top, TopLeft, TopRight, Center, CenterLeft, CenterRight, Bottom, BottomLeft, BottomRight };
enum class BannerSize { Banner = 0, Leaderboard = 1 };
enum class AutoRefresh { NotSet = 0, Enabled = 1, Disabled = 2 };

SMK_ENUM(BannerPosition, "MeticaIntegration.BannerPosition", Top, TopLeft, TopRight, Center, Bottom,
         BottomLeft, BottomRight)
SMK_ENUM(MRecPosition, "MeticaIntegration.MRecPosition", Top, TopLeft, TopRight, Center, CenterLeft,
         CenterRight, Bottom, BottomLeft, BottomRight)

class MeticaAdsConfig : public engine::DataAsset {
  SMK_CLASS(MeticaAdsConfig, engine::DataAsset)
 public:
  static constexpr const char* ResourceName = "MeticaAdsConfig";
  std::string AssetName, AppId, ApiKey, MaxSdkKey;
  std::string AndroidInterstitial, AndroidRewarded, AndroidBanner, AndroidMRec;
  std::string IosInterstitial, IosRewarded, IosBanner, IosMRec;
  MeticaIntegration::BannerPosition BannerPosition = MeticaIntegration::BannerPosition::Bottom;
  MeticaIntegration::MRecPosition MRecPosition = MeticaIntegration::MRecPosition::Center;
  engine::Vec2 MRecOffset;
  bool UseRemoteSwitch = true;
  bool DefaultUseMetica = false;
  bool MeticaSdkLogging = true;
  bool Logging = true;

  const std::string& Interstitial() const { return AndroidInterstitial; }
  const std::string& Rewarded() const { return AndroidRewarded; }
  const std::string& Banner() const { return AndroidBanner; }
  const std::string& MRec() const { return AndroidMRec; }
  // The first empty credential ("ApiKey is empty", ...), or empty when usable.
  std::string Problem() const;
};

}  // namespace MeticaIntegration
