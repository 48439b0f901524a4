#pragma once
// A reward button with a progress label ("2/6").
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Torvik::Smackaroo::Scripts::Ui {

class RewardController : public engine::Behaviour {
  SMK_CLASS(RewardController, engine::Behaviour)
 public:
  engine::Ref<engine::Text> watchedAdsText;
  engine::Ref<engine::Button> actionBtn;

  void PopulateTheButton(int curAds, int totalAds);
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
