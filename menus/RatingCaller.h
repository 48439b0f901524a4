#pragma once
// Opens the rate-us panel when the level flow asks (the level whose count is the rate-us
// level has been completed). Keeps itself in `Instance`.
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Ui {

class RatingCaller : public engine::Behaviour {
  SMK_CLASS(RatingCaller, engine::Behaviour)
 public:
  static inline engine::Ref<RatingCaller> Instance;

  engine::Ref<engine::SceneObject> rateUsPanel;

  void OnCreated() override { Instance = this; }
  void ShowRateUsPanel();
  void HideRateUsPanel();
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
