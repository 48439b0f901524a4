#pragma once
// Hit particles and the acid-dripping effect. One per game scene; `Instance` is the current one.
//
// The two hit particle systems live in the scene and are reused for every hit: each hit moves
// one of them to the hit point and plays it (a character hit and a ground hit in the same
// frame play both, each at its own point; two hits of one kind in a frame leave that system
// at the later point). The acid effect is a template copied per use.
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace Torvik::Smackaroo::Scripts::Managers {

class EffectsManager : public engine::Behaviour {
  SMK_CLASS(EffectsManager, engine::Behaviour)
 public:
  static inline engine::Ref<EffectsManager> Instance;

  engine::Ref<engine::ParticleSystem> groundHitParticles;
  engine::Ref<engine::ParticleSystem> hitParticlesPrefab;
  engine::Ref<engine::ParticleSystem> acidDrippingVfx;  // template, copied per use

  void OnCreated() override { Instance = this; }
  void OnEnabled() override;
  void OnDisabled() override;

  // Handler of HitPointReceive: the character-hit particles when isForEnemyHit, else the
  // ground-hit ones, moved to `point` and played.
  void PlayAppropriateParticles(engine::Vec3 point, bool isForEnemyHit);
  // A copy of the acid effect hanging on `pos` (placed at its world position); the caller plays
  // it and it goes with the object it hangs on. Null without a template or a place.
  engine::ParticleSystem* SpawnAcidDrippingVfxAt(engine::Transform* pos);
};

}  // namespace Torvik::Smackaroo::Scripts::Managers
