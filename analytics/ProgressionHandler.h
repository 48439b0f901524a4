#pragma once
// The analytics entry point of gameplay code. Each operation forwards to the operation of the
// same name on AnalyticsManager::Instance (nothing is sent while there is none), except the
// level operations, which send progression events, and LevelComplete, which also counts the
// level towards the level-revenue event.
//
// The singleton keeps itself in `Instance` and survives scene changes; a later duplicate
// destroys itself.
#include <string>

#include "engine/core/Component.h"

class ProgressionHandler : public engine::Behaviour {
  SMK_CLASS(ProgressionHandler, engine::Behaviour)
 public:
  static inline engine::Ref<ProgressionHandler> Instance;

  void OnCreated() override;

  void LevelStart(int levelCount);
  void LevelComplete(int levelCount);
  void LevelFail(int levelCount);
  void CustomStartProgressionEventSingleMode(int levelCount, const std::string& message);

  void RateUsEvent(const std::string& msg);
  void SelectingPunchEvent(const std::string& punch);
  void SelectingSkinEvent(const std::string& skin);
  void InternetInStartEvent();
  void NoInternetInStartEvent();
  void NoInternetInGameEvent();
  void ReviewsErrorEvent(const std::string& msg);
  void SendRatingEvent(float stars);
  void LogBeforePrivacyEvent();
  void LogAfterPrivacyEvent();
  void LogSettingButtonClickedEvent();
  void SendRewardReceivedEvent(const std::string& reward);
};
