/*
 * Turns hits and misses into particles, a brief material swap and a short slowdown of the game
 * clock. OnBodyHit records the frame's force, and the particle handler reads it back through
 * ForceLevel, so OnBodyHit must run earlier in the same frame for a hard hit to emit more. OnFrame
 * ends flashes and the slowdown by unscaled time; disabling the component ends both at once.
 */
#include "core/EffectsManager.h"

#include <algorithm>
#include <cmath>

#include "core/GameEvents.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Managers {

void EffectsManager::OnEnabled() {
  GameEvents::HitPointReceive.Listen(this, &EffectsManager::PlayAppropriateParticles);
}

void EffectsManager::OnDisabled() {
  GameEvents::HitPointReceive.Remove(this, &EffectsManager::PlayAppropriateParticles);
  // Nothing may stay white or still once the effects are gone (a scene change mid-hit).
  for (Flash& flash : _flashes) EndFlash(flash);
  _flashes.clear();
  if (IsHitStopping()) EndHitStop();
}

void EffectsManager::PlayAppropriateParticles(engine::Vec3 point, bool isForEnemyHit) {
  engine::ParticleSystem* particles = isForEnemyHit ? hitParticlesPrefab.get() : groundHitParticles.get();
  if (!particles) return;
  particles->transform()->SetPosition(point);
  particles->Play();
  if (!isForEnemyHit) return;
  // A harder hit throws more: each system of the effect adds its burst again per level above 1.
  const float extra = ForceLevel() - 1;
  // Levels below 1 make this negative: a weak hit still plays the plain effect and is never
  // thinned out.
  if (extra <= 0) return;
  for (engine::ParticleSystem* ps : particles->sceneObject()->GetComponentsInChildren<engine::ParticleSystem>(false)) {
    if (ps->bursts.empty()) continue;
    // Only the first burst's count is scaled: with 20 particles and level 1.5, extra is 0.5 and 10
    // more are emitted.
    const int count = static_cast<int>(std::lround(ps->bursts.front().count * extra));
    if (count > 0) ps->Emit(count);
  }
}

engine::ParticleSystem* EffectsManager::SpawnAcidDrippingVfxAt(engine::Transform* pos) {
  const engine::ParticleSystem* vfx = acidDrippingVfx.get();
  if (!vfx || !pos) {
    if (!vfx) engine::Log::Warning("EffectsManager: no acid-dripping effect to copy", this);
    return nullptr;
  }
  engine::ParticleSystem* copy = engine::Instantiate(vfx, pos, false);
  if (copy) copy->transform()->SetPosition(pos->position());
  return copy;
}

// An impulse of 75 gives 1.5; 10 gives 0.2, raised to 0.5; 200 gives 4, cut to 3.
float EffectsManager::LevelOf(float impulse) { return std::clamp(impulse / kReferenceImpulse, 0.5f, 3.0f); }

// Comparing frame numbers makes the recorded level expire by itself, so nothing has to reset it.
float EffectsManager::ForceLevel() const { return _hitFrame == engine::Time::frameCount ? _hitLevel : 1.0f; }

void EffectsManager::OnBodyHit(const std::vector<engine::RendererComponent*>& meshes, float impulse, bool takesDown) {
  const float level = LevelOf(impulse);
  // The frame's first hit replaces the old level, even with a lower one; later hits can only raise
  // it, so 0.8 then 2.1 leaves 2.1.
  if (_hitFrame != engine::Time::frameCount) {
    _hitFrame = engine::Time::frameCount;
    _hitLevel = level;
  } else {
    _hitLevel = std::max(_hitLevel, level);
  }

  if (engine::Material* white = hitFlashMaterial.get()) {
    const float until = engine::Time::unscaledTime + flashSeconds;
    for (engine::RendererComponent* r : meshes) {
      if (!r) continue;
      // A mesh already flashing must not be recorded twice: its current materials are the flash
      // material, which would then be saved as the ones to restore.
      auto same = std::find_if(_flashes.begin(), _flashes.end(), [r](const Flash& f) { return f.renderer.get() == r; });
      if (same != _flashes.end()) {
        same->until = until;  // still white from a hit just before: it stays white longer
        continue;
      }
      Flash flash{engine::Ref<engine::RendererComponent>(r), r->sharedMaterials, until};
      // Fills every material slot, or one slot if the mesh had none. The originals were copied
      // into the flash just above, before this overwrites them.
      r->sharedMaterials.assign(std::max<size_t>(1, flash.materials.size()), engine::Ref<engine::Material>(white));
      _flashes.push_back(std::move(flash));
    }
  }

  // A hit during a running stop does not extend it. Starting again would also save the slowed
  // scale as the one to return to.
  if ((takesDown || level >= kStrongLevel) && !IsHitStopping() && engine::Time::unscaledTime >= _nextStopAt)
    StartHitStop();
}

void EffectsManager::EndFlash(Flash& flash) {
  engine::RendererComponent* r = flash.renderer.get();
  if (!r) return;
  for (const engine::Ref<engine::Material>& m : r->sharedMaterials)
    if (m.get() != hitFlashMaterial.get()) return;  // ice, acid or a skin came meanwhile
  r->sharedMaterials = flash.materials;
}

void EffectsManager::StartHitStop() {
  _scaleBefore = engine::Time::timeScale;
  // A game already running slower than hitStopScale is not sped up: a time scale of 0 stays 0.
  _stopScale = std::min(_scaleBefore, hitStopScale);
  engine::Time::timeScale = _stopScale;
  _stopLeft = hitStopSeconds;
}

void EffectsManager::EndHitStop() {
  if (engine::Time::timeScale == _stopScale) engine::Time::timeScale = _scaleBefore;
  _stopLeft = 0;
  _nextStopAt = engine::Time::unscaledTime + kHitStopGap;
}

void EffectsManager::OnFrame() {
  // Handled before the early return below, because a stop can be running with no flash left.
  if (IsHitStopping()) {
    _stopLeft -= engine::Time::unscaledDeltaTime;
    if (_stopLeft <= 0) EndHitStop();
  }
  if (_flashes.empty()) return;
  const float now = engine::Time::unscaledTime;
  auto done = std::remove_if(_flashes.begin(), _flashes.end(), [this, now](Flash& f) {
    // An entry whose renderer is destroyed is dropped at once, without waiting for its time;
    // EndFlash then does nothing for it.
    if (f.renderer.get() && now < f.until) return false;
    EndFlash(f);
    return true;
  });
  _flashes.erase(done, _flashes.end());
}

void EffectsManager::ShowMissAt(engine::Vec3 point, engine::Vec3 normal) {
  PlayAppropriateParticles(point, false);
  const engine::SceneObject* mark = missMarkPrefab.get();
  if (!mark) return;
  // A normal of almost no length cannot be normalized, so the mark then lies flat, facing up.
  const engine::Vec3 up = normal.Length() > 0.00001f ? normal.Normalized() : engine::Vec3::Up();
  // Lying on the surface it met, lifted a hair so it does not flicker into it.
  engine::SceneObject* copy = engine::Instantiate(mark, point + up * 0.005f, engine::Quat::FromToRotation(engine::Vec3::Up(), up));
  if (!copy) return;
  engine::Ref<engine::SceneObject> node(copy);
  // With the default 1.2 the mark keeps its size for 0.6 s, shrinks for 1.2 s and is then
  // destroyed. The callback goes through a Ref because the mark may be gone before the tween
  // completes.
  engine::Tweens::Scale(copy->transform(), 0.0f, missMarkSeconds).SetDelay(missMarkSeconds * 0.5f).OnComplete([node] {
    if (engine::SceneObject* o = node.get()) engine::Destroy(o);
  });
}

}  // namespace Torvik::Smackaroo::Scripts::Managers

using Torvik::Smackaroo::Scripts::Managers::EffectsManager;
SMK_REGISTER(EffectsManager, "Torvik.Smackaroo.Scripts.Managers.EffectsManager") {
  SMK_FIELD(groundHitParticles);
  SMK_FIELD(hitParticlesPrefab);
  SMK_FIELD(acidDrippingVfx);
  SMK_FIELD(hitFlashMaterial);
  SMK_FIELD(missMarkPrefab);
  SMK_FIELD(flashSeconds);
  SMK_FIELD(hitStopSeconds);
  SMK_FIELD(hitStopScale);
  SMK_FIELD(missMarkSeconds);
}
