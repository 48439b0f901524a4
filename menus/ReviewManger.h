#pragma once
// Starts the store's in-app review when its object is first activated: marks the player as
// rated, keeps the app-open ad away while the store's dialog is up, then requests a review
// flow and launches it with the returned ticket. A failed step is only reported
// (ReviewsErrorEvent with the error code's name); the game never waits for it.
#include "engine/core/SceneObject.h"
#include "engine/routines/Routine.h"
#include "sdk/InAppReview.h"

namespace Torvik::Smackaroo::Scripts::Managers {

class ReviewManger : public engine::Behaviour {
  SMK_CLASS(ReviewManger, engine::Behaviour)
 public:
  void OnFirstFrame() override;

  // Flows this component has finished (launched or failed), for tests and diagnostics.
  bool finished = false;

 private:
  engine::Routine RequestReview();
  Google::Play::Review::ReviewManager _reviewManager;
  Google::Play::Review::PlayReviewInfo _playReviewInfo;
};

}  // namespace Torvik::Smackaroo::Scripts::Managers
