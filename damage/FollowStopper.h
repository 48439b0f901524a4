#pragma once
// DoAction() stops a spline follower where it is (its follow flag off).
#include "damage/Capabilities.h"
#include "engine/spline/SplineFollower.h"

namespace Torvik::Smackaroo::Scripts::Systems::ActionProfiles {

class FollowStopper : public engine::Behaviour, public Interfaces::IAction {
  SMK_CLASS(FollowStopper, engine::Behaviour)
 public:
  engine::Ref<engine::SplineFollower> follower;

  void DoAction() override {
    if (engine::SplineFollower* f = follower.get()) f->SetFollow(false);
  }
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::ActionProfiles
