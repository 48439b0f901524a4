/*
 * Turns analytics calls into journal rows, remembering only whether Initialize has run. Event
 * arguments pass through With, which marks them while the service is not started, so early events
 * are recorded and not refused. A world reset clears that flag, and events are marked again until
 * the next Initialize.
 */
#include "sdk/GameAnalytics.h"

#include "engine/core/World.h"
#include "sdk/Journal.h"

namespace GameAnalyticsSDK {

namespace {
constexpr const char* kService = "GameAnalytics";

struct State {
  bool initialized = false;
  bool hooked = false;
};
State& S() {
  static State s;
  if (!s.hooked) {
    s.hooked = true;
    engine::World::Get().AddResetHook([] { S().initialized = false; });
  }
  return s;
}

// The marker is added only when false; rows sent after Initialize carry no "initialized" entry at
// all.
nlohmann::json With(nlohmann::json args) {
  if (!S().initialized) args["initialized"] = false;
  return args;
}
}  // namespace

const char* StatusName(GAProgressionStatus s) {
  switch (s) {
    case GAProgressionStatus::Start: return "Start";
    case GAProgressionStatus::Complete: return "Complete";
    case GAProgressionStatus::Fail: return "Fail";
    default: return "Undefined";
  }
}
// The table is indexed by the enum's value, so its order must follow GAAdAction. Unlike
// StatusName, it has no fallback for a value outside the enum; AdTypeName works the same way.
const char* ActionName(GAAdAction a) {
  static const char* names[] = {"Undefined", "Clicked", "Show", "FailedShow", "RewardReceived", "Request", "Loaded"};
  return names[static_cast<int>(a)];
}
const char* AdTypeName(GAAdType t) {
  static const char* names[] = {"Undefined", "Video", "RewardedVideo", "Playable", "Interstitial", "OfferWall", "Banner"};
  return names[static_cast<int>(t)];
}

void GameAnalytics::Initialize() {
  State& s = S();
  GameAnalyticsSettings* settings = GameAnalyticsSettings::Current.get();
  // A scene without settings counts as keys not set, and initialization goes ahead all the same.
  bool keys = settings && !settings->gameKey.empty() && !settings->secretKey.empty();
  // Recorded before the flag changes, so the first call shows "repeat" false and later ones true.
  Journal::Record(kService, "Initialize", "", {{"repeat", s.initialized}, {"keysSet", keys}});
  s.initialized = true;
}
bool GameAnalytics::IsInitialized() { return S().initialized; }

void GameAnalytics::NewProgressionEvent(GAProgressionStatus status, const std::string& progression01) {
  Journal::Record(kService, "NewProgressionEvent", progression01, With({{"status", StatusName(status)}}));
}

void GameAnalytics::NewDesignEvent(const std::string& eventName) {
  Journal::Record(kService, "NewDesignEvent", eventName, With(nlohmann::json::object()));
}

void GameAnalytics::NewAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName,
                               const std::string& placement) {
  Journal::Record(kService, "NewAdEvent", placement,
                  With({{"action", ActionName(action)}, {"adType", AdTypeName(type)}, {"sdkName", sdkName}}));
}

}  // namespace GameAnalyticsSDK

SMK_REGISTER(GameAnalyticsSettings, "GameAnalyticsSDK.GameAnalyticsSettings") {
  SMK_FIELD(gameKey);
  SMK_FIELD(secretKey);
}
