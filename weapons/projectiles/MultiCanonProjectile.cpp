/*
 * Fires a set of balls as one shot, then checks each frame whether any is left and destroys its
 * own object when none is. _launched holds that check back until the shot.
 */
#include "weapons/projectiles/MultiCanonProjectile.h"

#include "engine/core/World.h"

namespace Torvik::Smackaroo::Scripts::Components {

void MultiCanonProjectile::ApplyForceToEachCanon() {
  _launched = true;
  for (const engine::Ref<CanonProjectile>& ball : canons)
    if (CanonProjectile* c = ball.get()) c->AddForceInTheForwardDirection();
}

void MultiCanonProjectile::OnFrame() {
  if (!_launched) return;
  // One live ball keeps the group; an empty array removes it on the first check after launch.
  for (const engine::Ref<CanonProjectile>& ball : canons)
    if (ball) return;
  engine::Destroy(sceneObject());
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::MultiCanonProjectile;
SMK_REGISTER(MultiCanonProjectile, "Torvik.Smackaroo.Scripts.Components.MultiCanonProjectile") {
  SMK_FIELD(canons);
  SMK_METHOD(ApplyForceToEachCanon);
}
