/*
 * Decides what the arrow does after a strike: pin itself to the surface or drop under physics. The
 * flight comes from FlyArcTo and the contact effects from Strike, both inherited. SetTarget stores
 * the direction that the falling case needs later, and the hit flag together with the pinning
 * settings decides whether a level event removes the arrow.
 */
#include "weapons/projectiles/DamagingProjectile.h"

#include "engine/core/Transform.h"
#include "weapons/projectiles/ProjectileSupport.h"

namespace Torvik::Smackaroo::Scripts::Components {

using Helpers::ProjectileSupport;

void DamagingProjectile::SetTarget(engine::Vec3 newTarget, engine::Vec3 directionToMove) {
  _directionToThrowAt = directionToMove;
  FlyArcTo(newTarget);
}

void DamagingProjectile::DestroyNow(Enums::GameState) {
  if (!_isThrown || (_hitEnemy && StaysInWhatItStrikes())) return;
  ProjectileSupport::StopAndRemove(this);
}

void DamagingProjectile::OnContactBegin(const engine::Collision& collision) {
  // A false result ends the contact, so neither the pinning nor the falling steps run.
  if (!Strike(collision, _canDamage, &_groundCollisionIsDone)) return;
  if (stickToSurface) {
    ProjectileSupport::SetLayer(visualModel.get(), "Default");
    if (useForSling) return;
    // Collider and physics go off before the arrow is placed, so the simulation does not push it
    // out of the surface. The normal is negated to face inward: a floor normal of (0,1,0) turns
    // the arrow towards (0,-1,0).
    if (engine::Collider* c = myCollider.get()) c->SetEnabled(false);
    if (engine::RigidBody* body = rb.get()) body->SetKinematic(true);
    engine::Transform* t = transform();
    t->SetPosition(collision.contact.point);
    t->SetRotation(engine::Quat::LookRotation(collision.contact.normal * -1.0f));
    t->SetParent(collision.transform, true);
    return;
  }
  if (engine::RigidBody* body = rb.get()) {
    body->SetUseGravity(true);
    // With direction (0,0,1) and forceAmount 10 the arrow leaves at (0,0,10).
    body->SetVelocity(_directionToThrowAt * forceAmount);
  }
  // An arc mover left running would overwrite the position in the late frame step and undo the
  // fall.
  if (BezierCurve* arc = bezierCurve.get()) arc->SetEnabled(false);
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::DamagingProjectile;
SMK_REGISTER(DamagingProjectile, "Torvik.Smackaroo.Scripts.Components.DamagingProjectile") {
  SMK_FIELD(useForSling);
  SMK_FIELD(stickToSurface);
  SMK_FIELD(destructionTime);
  SMK_FIELD(trailObj);
  SMK_FIELD(rb);
  SMK_FIELD(myCollider);
  SMK_FIELD(forceAmount);
  SMK_FIELD(visualModel);
  SMK_FIELD(bezierCurve);
  SMK_FIELD(_directionToThrowAt);
  SMK_FIELD(_isThrown);
  SMK_FIELD(_hitEnemy);
  SMK_FIELD(_groundCollisionIsDone);
  SMK_FIELD(_canDamage);
  SMK_METHOD(Destruction);
  SMK_METHOD(AddForceInTheForwardDirection);
}
