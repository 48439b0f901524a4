#pragma once
// Fills tubes along splines: after every frame's updates each follower moves on by
// fillOffset x fillingSpeed x frame time, and its tube is shown from 0 to just ahead of it (the
// follower's new percent + that step). The pairs are (follower, tubeToFill) and
// (followerR, tubeToFillR); a pair with a missing half is skipped.
#include "engine/core/SceneObject.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/TubeMesh.h"

namespace Torvik::Smackaroo::Scripts::Components {

class ShapeFiller : public engine::Behaviour {
  SMK_CLASS(ShapeFiller, engine::Behaviour)
 public:
  engine::Ref<engine::TubeMesh> tubeToFill;
  engine::Ref<engine::TubeMesh> tubeToFillR;
  float fillingSpeed = 1;
  float fillOffset = 0.1f;
  engine::Ref<engine::SplineFollower> follower;
  engine::Ref<engine::SplineFollower> followerR;

  void OnLateFrame() override;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
