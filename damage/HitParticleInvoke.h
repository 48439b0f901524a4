#pragma once
// DoAction() plays a particle effect (coins bursting from a struck piggy bank).
#include "damage/Capabilities.h"
#include "engine/render/ParticleSystem.h"

namespace Torvik::Smackaroo::Scripts::Systems::ActionProfiles {

class HitParticleInvoke : public engine::Behaviour, public Interfaces::IAction {
  SMK_CLASS(HitParticleInvoke, engine::Behaviour)
 public:
  engine::Ref<engine::ParticleSystem> cashVfx;

  void DoAction() override {
    if (engine::ParticleSystem* vfx = cashVfx.get()) vfx->Play();
  }
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::ActionProfiles
