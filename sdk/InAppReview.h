#pragma once
// Stand-in for the store's in-app review service: request a review flow, then launch it with
// the ticket the request returned. Both steps finish later (a few frames at least), on the
// main thread, and never block the game; routines co_await the operations.
//
// The sandbox file's "review" section says how the store answers (docs/sandbox.md):
//   "request": "NoError" or an error code name   how the request ends
//   "launch":  "NoError" or an error code name   how the launch ends
//   "seconds": how long each step takes (real time)
// Every call and answer is written to the journal (service "InAppReview").
#include <memory>
#include <string>

#include "engine/core/Reflection.h"

namespace Google::Play::Review {

enum class ReviewErrorCode { NoError, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow };
SMK_ENUM(ReviewErrorCode, "Google.Play.Review.ReviewErrorCode", NoError, PlayStoreNotFound, ErrorRequestingFlow,
         ErrorLaunchingFlow)

// The name of a code as the service reports it ("ErrorRequestingFlow").
std::string ToString(ReviewErrorCode code);

// What a successful request hands out; needed to launch the flow once.
struct PlayReviewInfo {
  int64_t ticket = 0;
};

template <class T>
struct PlayAsyncOperation {
  struct State {
    bool done = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    T result{};
  };
  std::shared_ptr<State> state = std::make_shared<State>();
  bool isDone() const { return state->done; }
  float progress() const { return state->done ? 1.0f : 0.0f; }
  ReviewErrorCode Error() const { return state->error; }
  const T& GetResult() const { return state->result; }
};

struct Nothing {};

class ReviewManager {
 public:
  PlayAsyncOperation<PlayReviewInfo> RequestReviewFlow();
  // A ticket not handed out by a request, or used before, ends with ErrorLaunchingFlow.
  PlayAsyncOperation<Nothing> LaunchReviewFlow(const PlayReviewInfo& info);

  // The sandbox's answers, checked: false (and defaults) when the section is refused.
  struct Answers {
    ReviewErrorCode request = ReviewErrorCode::NoError;
    ReviewErrorCode launch = ReviewErrorCode::NoError;
    float seconds = 0.5f;
  };
  static Answers ReadAnswers();
  // Flows launched so far in this process (tests, diagnostics).
  static int LaunchedCount();
};

}  // namespace Google::Play::Review

