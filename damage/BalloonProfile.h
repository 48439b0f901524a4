#pragma once
// A balloon: DoAction() pops it. The pop effect is moved to the balloon (unless useOldPos) and
// played, "Balloon" sounds, the linked HitAction's list runs when triggerAnAction is set, and
// last the balloon's node is switched off, so later contacts and rays no longer reach it.
// Keep balloonPopVfx outside the balloon's node, or switching the node off hides it too.
#include "damage/Capabilities.h"
#include "damage/HitAction.h"
#include "engine/render/ParticleSystem.h"

namespace Torvik::Smackaroo::Scripts::Systems::ActionProfiles {

class BalloonProfile : public engine::Behaviour, public Interfaces::IAction {
  SMK_CLASS(BalloonProfile, engine::Behaviour)
 public:
  static inline const std::string PopSound = "Balloon";

  bool useOldPos = false;
  engine::Ref<engine::ParticleSystem> balloonPopVfx;
  bool triggerAnAction = false;
  engine::Ref<HitAction> action;

  void DoAction() override;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::ActionProfiles
