#pragma once
// Small steps the projectiles share: removing themselves, vanishing, shrinking away, the layers
// they test and the one-shot particle copies they leave behind.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

namespace Torvik::Smackaroo::Scripts::Helpers {

struct ProjectileSupport {
  // Removes the projectile's object at the end of the frame.
  static void Remove(engine::Component* projectile);
  // Deactivates the object at once (it takes no more contacts) and removes it at the frame's
  // end: the projectile vanishes into what it struck.
  static void Vanish(engine::Component* projectile);
  // Stops the object's running tweens (a shrink under way) and removes it at the frame's end.
  static void StopAndRemove(engine::Component* projectile);
  // Tweens the object's uniform scale to 0 over 0.25 s, then removes it.
  static void ShrinkAndRemove(engine::Component* projectile);
  // Whether the node is on the named layer (false when the project has no such layer).
  static bool IsOnLayer(const engine::SceneObject* node, const char* layer);
  // Puts the node and everything below it (a visual model of several parts) on the layer.
  static void SetLayer(engine::SceneObject* node, const char* layer);
  // A copy of a particle-effect template at `position` with no rotation. It plays and removes
  // itself once its last particle can have died.
  static engine::ParticleSystem* SpawnParticles(const engine::ParticleSystem* effect, engine::Vec3 position);

  static constexpr float kShrinkSeconds = 0.25f;
};

}  // namespace Torvik::Smackaroo::Scripts::Helpers
