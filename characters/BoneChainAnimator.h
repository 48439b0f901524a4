#pragma once
// A procedural sway for hair, antennae and tails: every frame each bone of the chain turns
// away from its rest rotation by a sine wave that lags a little more at each bone, so the chain
// waves from its root to its tip. Switching it off (a frozen character) leaves the chain in the
// pose it had.
//
// `bones` is the chain from root to tip; left empty, it is this object's first child, that
// child's first child and so on. Rest rotations are taken when the animator is created.
#include <vector>

#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Components {

class BoneChainAnimator : public engine::Behaviour {
  SMK_CLASS(BoneChainAnimator, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::Transform>> bones;
  float amplitude = 12;    // degrees at the root; each further bone adds `growth` of it
  float growth = 0.35f;
  float frequency = 0.8f;  // waves per second
  float phaseLag = 0.7f;   // radians of lag per bone
  engine::Vec3 axis{1, 0, 0};
  engine::Vec3 sideAxis{0, 0, 1};  // a slower, smaller sideways sway on this axis

  void OnCreated() override;
  void OnFrame() override;

 private:
  std::vector<engine::Quat> rest_;
  float phase_ = 0;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
