/*
 * Passes gameplay events on to the analytics manager, looking the manager up afresh on each call,
 * so one that appears later is picked up without any registration. An event raised while there is
 * none is dropped, not queued. Completing a level also drives the level-revenue count, which does
 * not depend on the manager.
 */
#include "analytics/ProgressionHandler.h"

#include "engine/core/KeptInstance.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/LevelRevenueEvent.h"
#include "engine/core/World.h"

using GameAnalyticsSDK::GAProgressionStatus;

namespace {
AnalyticsManager* Manager() { return AnalyticsManager::Instance.get(); }
}  // namespace

void ProgressionHandler::OnCreated() {
  // Set-up added to this method belongs after this check, so that an instance turned away here
  // does not run it.
  if (!engine::TakeKeptInstance(this, Instance)) return;
}

void ProgressionHandler::LevelStart(int n) {
  if (auto* m = Manager()) m->ProgressionEventSingleMode(GAProgressionStatus::Start, n);
}
void ProgressionHandler::LevelComplete(int n) {
  if (auto* m = Manager()) m->ProgressionEventSingleMode(GAProgressionStatus::Complete, n);
  // Stands outside the null test, so the level counts towards the revenue event even when no
  // manager exists to take the progression event.
  LevelRevenueEvent::OnLevelPlayed();
}
// Does not touch the revenue count: three failed tries and one completion of a level count as one
// level played.
void ProgressionHandler::LevelFail(int n) {
  if (auto* m = Manager()) m->ProgressionEventSingleMode(GAProgressionStatus::Fail, n);
}
// Sends the Start status like LevelStart, but through the manager's custom operation, which also
// takes the message.
void ProgressionHandler::CustomStartProgressionEventSingleMode(int n, const std::string& message) {
  if (auto* m = Manager()) m->CustomProgressionEventSingleMode(GAProgressionStatus::Start, n, message);
}

void ProgressionHandler::RateUsEvent(const std::string& msg) {
  if (auto* m = Manager()) m->RateUsEvent(msg);
}
void ProgressionHandler::SelectingPunchEvent(const std::string& punch) {
  if (auto* m = Manager()) m->SelectingPunchEvent(punch);
}
void ProgressionHandler::SelectingSkinEvent(const std::string& skin) {
  if (auto* m = Manager()) m->SelectingSkinEvent(skin);
}
void ProgressionHandler::InternetInStartEvent() {
  if (auto* m = Manager()) m->InternetInStartEvent();
}
void ProgressionHandler::NoInternetInStartEvent() {
  if (auto* m = Manager()) m->NoInternetInStartEvent();
}
void ProgressionHandler::NoInternetInGameEvent() {
  if (auto* m = Manager()) m->NoInternetInGameEvent();
}
void ProgressionHandler::ReviewsErrorEvent(const std::string& msg) {
  if (auto* m = Manager()) m->ReviewsErrorEvent(msg);
}
void ProgressionHandler::SendRatingEvent(float stars) {
  if (auto* m = Manager()) m->SendRatingEvent(stars);
}
void ProgressionHandler::LogBeforePrivacyEvent() {
  if (auto* m = Manager()) m->LogBeforePrivacyEvent();
}
void ProgressionHandler::LogAfterPrivacyEvent() {
  if (auto* m = Manager()) m->LogAfterPrivacyEvent();
}
void ProgressionHandler::LogSettingButtonClickedEvent() {
  if (auto* m = Manager()) m->LogSettingButtonClickedEvent();
}
void ProgressionHandler::SendRewardReceivedEvent(const std::string& reward) {
  if (auto* m = Manager()) m->SendRewardReceivedEvent(reward);
}

// The body lists no methods, so unlike classes that use SMK_METHOD, nothing here is registered by
// name.
SMK_REGISTER(ProgressionHandler, "ProgressionHandler") {}
