/*
 * Supplies the marble's own two decisions, when a game event may remove it and how a contact is
 * passed to the inherited Strike.
 */
#include "weapons/projectiles/DamagingMarbleProjectile.h"

#include "weapons/projectiles/ProjectileSupport.h"

namespace Torvik::Smackaroo::Scripts::Components {

void DamagingMarbleProjectile::DestroyNow(Enums::GameState) {
  // A marble still loaded stays, and so does one that has hit a character.
  if (!_isThrown || _hitEnemy) return;
  Helpers::ProjectileSupport::StopAndRemove(this);
}

// Every "Ground" contact counts, and a contact past the "Boundry" test changes nothing more.
void DamagingMarbleProjectile::OnContactBegin(const engine::Collision& collision) {
  // The null pointer stands where DamagingProjectile passes its ground flag. The result is dropped
  // because no step follows.
  Strike(collision, canDamage, nullptr);
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::DamagingMarbleProjectile;
SMK_REGISTER(DamagingMarbleProjectile, "Torvik.Smackaroo.Scripts.Components.DamagingMarbleProjectile") {
  SMK_FIELD(destructionTime);
  SMK_FIELD(trailObj);
  SMK_FIELD(rb);
  SMK_FIELD(forceAmount);
  SMK_FIELD(myCollider);
  SMK_FIELD(visualModel);
  SMK_FIELD(bezierCurve);
  SMK_FIELD(_isThrown);
  SMK_FIELD(_hitEnemy);
  SMK_FIELD(canDamage);
  SMK_METHOD(Destruction);
  SMK_METHOD(AddForceInTheForwardDirection);
}
