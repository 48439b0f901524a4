/*
 * Shows particle effects in two ways. Hits reuse one of two existing systems, moved to the
 * reported point and replayed, while acid dripping gets a fresh copy for each call.
 */
#include "core/EffectsManager.h"

#include "core/GameEvents.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"

namespace Torvik::Smackaroo::Scripts::Managers {

void EffectsManager::OnEnabled() {
  GameEvents::HitPointReceive.Listen(this, &EffectsManager::PlayAppropriateParticles);
}

void EffectsManager::OnDisabled() {
  GameEvents::HitPointReceive.Remove(this, &EffectsManager::PlayAppropriateParticles);
}

void EffectsManager::PlayAppropriateParticles(engine::Vec3 point, bool isForEnemyHit) {
  // Both are played directly, not copied, so hits of the same kind share one system.
  engine::ParticleSystem* particles = isForEnemyHit ? hitParticlesPrefab.get() : groundHitParticles.get();
  if (!particles) return;
  particles->transform()->SetPosition(point);
  particles->Play();
}

engine::ParticleSystem* EffectsManager::SpawnAcidDrippingVfxAt(engine::Transform* pos) {
  const engine::ParticleSystem* vfx = acidDrippingVfx.get();
  if (!vfx || !pos) {
    if (!vfx) engine::Log::Warning("EffectsManager: no acid-dripping effect to copy", this);
    return nullptr;
  }
  // The copy becomes a child of `pos` and so moves with it. No reference is kept here; the caller
  // gets it, or null.
  engine::ParticleSystem* copy = engine::Instantiate(vfx, pos, false);
  if (copy) copy->transform()->SetPosition(pos->position());
  return copy;
}

}  // namespace Torvik::Smackaroo::Scripts::Managers

using Torvik::Smackaroo::Scripts::Managers::EffectsManager;
SMK_REGISTER(EffectsManager, "Torvik.Smackaroo.Scripts.Managers.EffectsManager") {
  SMK_FIELD(groundHitParticles);
  SMK_FIELD(hitParticlesPrefab);
  SMK_FIELD(acidDrippingVfx);
}
