/*
 * Calls StaticClass or EnumInfoOf for the analytics classes and enums, then subscribes to three
 * level-flow events and passes their level count on to the progression handler. A static flag
 * makes the work happen on the first call, so a repeated call adds no second set of listeners.
 */
#include "analytics/RegisterTypes.h"

#include "analytics/AnalyticsInit.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/AnalyticsType.h"
#include "analytics/FirebaseManager.h"
#include "analytics/PrimaryAdNetwork.h"
#include "analytics/ProgressionHandler.h"
#include "analytics/UseOfPrefListner.h"
#include "core/LevelFlowEvents.h"

namespace Torvik::Smackaroo::Scripts {

void RegisterAnalyticsTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  ::AnalyticsInit::StaticClass();
  ::AnalyticsManager::StaticClass();
  ::FirebaseManager::StaticClass();
  ::PrimaryAdNetwork::StaticClass();
  ::FirstLaunchTimeoutRunner::StaticClass();
  ::ProgressionHandler::StaticClass();
  ::UseOfPrefListner::StaticClass();
  engine::EnumInfoOf<::AnalyticsType>();
  engine::EnumInfoOf<::PrimaryAdNetwork::Override>();
  engine::EnumInfoOf<::PrimaryAdNetwork::TestRemoteValue>();

  // The level flow's progression, reported through the progression handler (none: nothing).
  using Managers::LevelFlowEvents;
  // The handler is looked up when the event fires, not here, so registering may come before the
  // handler exists. The plus turns the captureless lambda into a plain function pointer.
  LevelFlowEvents::GameEnterReached.Listen(+[](int levelCount) {
    if (auto* p = ::ProgressionHandler::Instance.get()) p->CustomStartProgressionEventSingleMode(levelCount, "GameEnter");
  });
  LevelFlowEvents::LevelCompleted.Listen(+[](int levelCount) {
    if (auto* p = ::ProgressionHandler::Instance.get()) p->LevelComplete(levelCount);
  });
  LevelFlowEvents::LevelStarted.Listen(+[](int levelCount) {
    if (auto* p = ::ProgressionHandler::Instance.get()) p->LevelStart(levelCount);
  });
}

}  // namespace Torvik::Smackaroo::Scripts
