/*
 * Runs the review as a routine of two awaited steps, request and then launch. The rated mark and
 * the app-open setting are made before it starts, so they hold even if a step fails.
 */
#include "menus/ReviewManger.h"

#include "ads/Ads.h"
#include "analytics/ProgressionHandler.h"
#include "core/PrefsData.h"
#include "engine/routines/Routine.h"

namespace Torvik::Smackaroo::Scripts::Managers {

using Google::Play::Review::ReviewErrorCode;
using Google::Play::Review::ToString;

void ReviewManger::OnFirstFrame() {
  Helpers::PrefsData::HasRatedBefore = 1;
  if (Ads::Instance) Ads::Instance->SetAppOpenInterBool(true);
  engine::StartRoutine(this, RequestReview());
}

engine::Routine ReviewManger::RequestReview() {
  _reviewManager = Google::Play::Review::ReviewManager();
  auto request = _reviewManager.RequestReviewFlow();
  // The operation lives in the routine's frame, so its address stays valid while the routine is
  // suspended.
  co_await &request;
  // Without a successful request there is no review info to launch with, so the routine ends here,
  // still marked finished.
  if (request.Error() != ReviewErrorCode::NoError) {
    if (ProgressionHandler::Instance) ProgressionHandler::Instance->ReviewsErrorEvent(ToString(request.Error()));
    finished = true;
    co_return;
  }
  _playReviewInfo = request.GetResult();
  auto launch = _reviewManager.LaunchReviewFlow(_playReviewInfo);
  co_await &launch;
  if (launch.Error() != ReviewErrorCode::NoError && ProgressionHandler::Instance)
    ProgressionHandler::Instance->ReviewsErrorEvent(ToString(launch.Error()));
  finished = true;
}

}  // namespace Torvik::Smackaroo::Scripts::Managers

using Torvik::Smackaroo::Scripts::Managers::ReviewManger;
SMK_REGISTER(ReviewManger, "Torvik.Smackaroo.Scripts.Managers.ReviewManger") {}
