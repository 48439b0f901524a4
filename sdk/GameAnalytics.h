#pragma once
// Stand-in for GameAnalytics: initialise, then progression, design and ad events. Each call is
// a journal row of service "GameAnalytics" named after the event. Initialize may be called any
// number of times (several managers call it); only the first one starts the service, later
// ones are journaled as repeats. Events sent before the first Initialize are journaled with
// "initialized": false, as the real service would drop them.
//
// The game's keys come from the scene (GameAnalyticsSettings on the analytics object); the
// journal shows only whether they are set, never their text.
#include <string>

#include "engine/core/Component.h"

namespace GameAnalyticsSDK {

enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class GAAdAction { Undefined = 0, Clicked = 1, Show = 2, FailedShow = 3, RewardReceived = 4, Request = 5, Loaded = 6 };
enum class GAAdType { Undefined = 0, Video = 1, RewardedVideo = 2, Playable = 3, Interstitial = 4, OfferWall = 5, Banner = 6 };

const char* StatusName(GAProgressionStatus s);
const char* ActionName(GAAdAction a);
const char* AdTypeName(GAAdType t);

class GameAnalytics {
 public:
  static void Initialize();
  static bool IsInitialized();
  static void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01);
  static void NewDesignEvent(const std::string& eventName);
  static void NewAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName, const std::string& placement);
};

}  // namespace GameAnalyticsSDK

// The game's GameAnalytics keys, a setting of the scene.
class GameAnalyticsSettings : public engine::Behaviour {
  SMK_CLASS(GameAnalyticsSettings, engine::Behaviour)
 public:
  std::string gameKey;
  std::string secretKey;
  static inline engine::Ref<GameAnalyticsSettings> Current;
  void OnCreated() override { Current = this; }
};
