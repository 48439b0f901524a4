#pragma once
// DoAction() sets the animation trigger "Slap" (a slapping gadget swings once).
#include "damage/Capabilities.h"
#include "engine/animation/AnimationPlayer.h"

namespace Torvik::Smackaroo::Scripts::Systems::ActionProfiles {

class SlapProfile : public engine::Behaviour, public Interfaces::IAction {
  SMK_CLASS(SlapProfile, engine::Behaviour)
 public:
  static inline const std::string SlapTrigger = "Slap";

  engine::Ref<engine::AnimationPlayer> anim;

  void DoAction() override {
    if (engine::AnimationPlayer* player = anim.get()) player->SetTrigger(SlapTrigger);
  }
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::ActionProfiles
