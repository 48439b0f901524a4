#pragma once
// Slapping hands taking turns: the first slap on the first frame, then one every delayBwSlaps
// seconds, each by the next animation player of the list (trigger "Slap").
#include <vector>

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Components {

class SlapFace : public engine::Behaviour {
  SMK_CLASS(SlapFace, engine::Behaviour)
 public:
  static constexpr float kDueBelow = 0.1f;
  static inline const std::string SlapTrigger = "Slap";

  std::vector<engine::Ref<engine::AnimationPlayer>> anim;
  float delayBwSlaps = 1;
  int _curSlappingAnim = 0;
  float _curTimer = 0;

  void OnFrame() override;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
