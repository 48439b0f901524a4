#pragma once
// Starts an animation state at a chosen phase on its first frame (copies of one animation at
// different phases): leaves the player's playback mode and plays `animationName` on layer 0
// from normalised time `startTime`.
#include <string>

#include "engine/animation/AnimationPlayer.h"

namespace Torvik::Smackaroo::Scripts::Components {

class AnimationStarter : public engine::Behaviour {
  SMK_CLASS(AnimationStarter, engine::Behaviour)
 public:
  engine::Ref<engine::AnimationPlayer> animator;  // its own when not set
  std::string animationName;
  float startTime = 0;

  void OnFirstFrame() override;
  void PlayAnimationFromTime(const std::string& name, float time);
  // Stores the phase for later starts only.
  void SetStartTime(float newStartTime) { startTime = newStartTime; }
};

}  // namespace Torvik::Smackaroo::Scripts::Components
