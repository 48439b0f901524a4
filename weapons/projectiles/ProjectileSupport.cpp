/*
 * Gathers the ways a projectile leaves the scene, along with layer handling and one-shot
 * particles. The removal helpers accept null and differ in what they do before destroying the
 * object: nothing, deactivating it, killing its tweens or shrinking it first.
 */
#include "weapons/projectiles/ProjectileSupport.h"

#include <algorithm>

#include "engine/core/Clone.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Helpers {

void ProjectileSupport::Remove(engine::Component* projectile) {
  if (projectile) engine::Destroy(projectile->sceneObject());
}

void ProjectileSupport::Vanish(engine::Component* projectile) {
  if (!projectile) return;
  projectile->sceneObject()->SetActive(false);
  Remove(projectile);
}

void ProjectileSupport::StopAndRemove(engine::Component* projectile) {
  if (!projectile) return;
  engine::Tweens::Kill(projectile->transform());
  Remove(projectile);
}

void ProjectileSupport::ShrinkAndRemove(engine::Component* projectile) {
  if (!projectile) return;
  // The callback runs later, when the object may already have been destroyed by another path, so
  // it holds a Ref and checks it.
  engine::Ref<engine::SceneObject> node = projectile->sceneObject();
  engine::Tweens::Scale(projectile->transform(), 0.0f, kShrinkSeconds).OnComplete([node] {
    if (engine::SceneObject* o = node.get()) engine::Destroy(o);
  });
}

bool ProjectileSupport::IsOnLayer(const engine::SceneObject* node, const char* layer) {
  const int n = engine::ProjectSettings::Get().NameToLayer(layer);
  return node && n >= 0 && node->layer() == n;
}

void ProjectileSupport::SetLayer(engine::SceneObject* node, const char* layer) {
  const int n = engine::ProjectSettings::Get().NameToLayer(layer);
  // An unknown layer name gives a negative index, and the node then keeps its layer.
  if (!node || n < 0) return;
  node->VisitDepthFirst(true, [n](const engine::SceneObject* o) {
    const_cast<engine::SceneObject*>(o)->SetLayer(n);
    return true;
  });
}

engine::ParticleSystem* ProjectileSupport::SpawnParticles(const engine::ParticleSystem* effect, engine::Vec3 position) {
  if (!effect) return nullptr;
  engine::ParticleSystem* copy = engine::Instantiate(effect, position, engine::Quat::Identity());
  if (!copy) return nullptr;
  float longest = 0;
  for (engine::ParticleSystem* ps : copy->sceneObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
    if (ps->loop) continue;  // a looping effect never ends by itself: it goes with the time below
    // Counts the latest moment a particle can die: delay 0.5, duration 1 and lifetimes 2 and 3
    // give 4.5 s. The largest sum over the whole effect wins.
    longest = std::max(longest, ps->startDelay + ps->duration + std::max(ps->startLifetime, ps->startLifetimeMax));
  }
  // With only looping systems, longest stays 0 and the copy lives 2 s.
  engine::Destroy(copy->sceneObject(), longest > 0 ? longest : 2.0f);
  return copy;
}

}  // namespace Torvik::Smackaroo::Scripts::Helpers
