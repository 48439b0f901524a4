/*
 * Plays the store's side of a review as two delayed steps: a request opens a numbered ticket and a
 * launch spends it. The open tickets, the next number and the launch count are process-wide
 * statics, so every ReviewManager shares them. Each step reads the configured answers afresh,
 * journals the call at once and leaves a timer to complete the operation and journal how it ended.
 */
#include "sdk/InAppReview.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/routines/Timers.h"
#include "sdk/Journal.h"
#include "sdk/Sandbox.h"

namespace Google::Play::Review {

namespace {

constexpr const char* kService = "InAppReview";

int64_t& NextTicket() {
  static int64_t next = 1;
  return next;
}
std::set<int64_t>& OpenTickets() {
  static std::set<int64_t> open;
  return open;
}
int& Launched() {
  static int n = 0;
  return n;
}

// A missing member counts as success and leaves out as it was, so the caller's default stands. A
// value that is not a string, or names no known code, sets fault and returns false.
bool ReadCode(const nlohmann::json& section, const char* member, ReviewErrorCode& out, std::string& fault) {
  auto it = section.find(member);
  if (it == section.end()) return true;
  if (it->is_string()) {
    const std::string name = it->get<std::string>();
    for (ReviewErrorCode c : {ReviewErrorCode::NoError, ReviewErrorCode::PlayStoreNotFound,
                              ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::ErrorLaunchingFlow})
      if (ToString(c) == name) {
        out = c;
        return true;
      }
  }
  fault = std::string("\"review.") + member +
          "\" must be one of NoError, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow";
  return false;
}

// The timer's copy of op shares its State with the caller's, so the result arrives even if the
// caller has dropped its own. The error is set before done, so whoever sees done also sees the
// final error.
template <class T>
void FinishLater(PlayAsyncOperation<T> op, float seconds, ReviewErrorCode error, const char* call) {
  engine::Timers::After(seconds, [op, error, call] {
    op.state->error = error;
    op.state->done = true;
    Journal::Record(kService, call, ToString(error));
  });
}

}  // namespace

std::string ToString(ReviewErrorCode code) { return engine::EnumName(code); }

// The section is taken whole or not at all: values go into read, which is returned only when every
// known member passes. With "request" PlayStoreNotFound and "seconds" -1, the range check fails
// and the caller gets NoError and 0.5 seconds.
ReviewManager::Answers ReviewManager::ReadAnswers() {
  Answers a;
  const nlohmann::json& section = Sandbox::Section("review");
  if (section.is_null()) return a;
  std::string fault;
  Answers read;
  bool ok = section.is_object();
  if (!ok) fault = "\"review\" must be an object";
  ok = ok && ReadCode(section, "request", read.request, fault) && ReadCode(section, "launch", read.launch, fault);
  if (ok)
    if (auto it = section.find("seconds"); it != section.end()) {
      if (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 86400)
        read.seconds = it->get<float>();
      else {
        ok = false;
        fault = "\"review.seconds\" must be a number from 0 to 86400";
      }
    }
  if (ok && section.is_object())
    for (auto& [key, value] : section.items())
      if (key != "request" && key != "launch" && key != "seconds")
        engine::Log::Warning("Sandbox: unknown member \"review." + key + "\" is ignored");
  if (!ok) {
    engine::Log::Error("Sandbox: the review section is refused: " + fault + "; the store answers with its defaults");
    return a;
  }
  return read;
}

int ReviewManager::LaunchedCount() { return Launched(); }

PlayAsyncOperation<PlayReviewInfo> ReviewManager::RequestReviewFlow() {
  Answers a = ReadAnswers();
  PlayAsyncOperation<PlayReviewInfo> op;
  if (a.request == ReviewErrorCode::NoError) {
    op.state->result.ticket = NextTicket()++;
    OpenTickets().insert(op.state->result.ticket);
  }
  Journal::Record(kService, "RequestReviewFlow", "");
  FinishLater(op, a.seconds, a.request, "RequestReviewFlow.Done");
  return op;
}

PlayAsyncOperation<Nothing> ReviewManager::LaunchReviewFlow(const PlayReviewInfo& info) {
  Answers a = ReadAnswers();
  PlayAsyncOperation<Nothing> op;
  ReviewErrorCode result = a.launch;
  // Erasing spends the ticket even when the configured answer is an error. An unknown or spent
  // ticket overrides that answer; a default PlayReviewInfo fails here too, since its ticket is 0
  // and numbering starts at 1.
  if (OpenTickets().erase(info.ticket) == 0) result = ReviewErrorCode::ErrorLaunchingFlow;
  if (result == ReviewErrorCode::NoError) ++Launched();
  Journal::Record(kService, "LaunchReviewFlow", "");
  FinishLater(op, a.seconds, result, "LaunchReviewFlow.Done");
  return op;
}

}  // namespace Google::Play::Review
