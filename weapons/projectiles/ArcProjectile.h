#pragma once
// What the projectiles that fly a BezierCurve arc (the arrow and the arc marble) do alike:
// loading with the collider off, the launches, the shrinking "Destruction", the trigger
// reaction and the first steps of a physics contact.
//
// The fields stay in each projectile, in its own order and under its own names (scenes and
// templates set them by name through each class's member table); this base reaches the ones
// both have by the same name through the Projectile parameter, and takes the others as
// arguments. Each class's member table still names Damage as its base: to scenes and templates
// this layer is invisible.
//
// Projectile provides destructionTime, trailObj, rb, myCollider, forceAmount, bezierCurve,
// _isThrown, _hitEnemy, DestroyNow(state) and StaysInWhatItStrikes() (whether a character hit
// cancels "Destruction").
#include "core/GameEvents.h"
#include "damage/Damage.h"
#include "damage/HitProp.h"
#include "damage/NodeCapabilities.h"
#include "damage/SceneServices.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/routines/Invoke.h"
#include "weapons/projectiles/BezierCurve.h"
#include "weapons/projectiles/ProjectileSupport.h"

namespace Torvik::Smackaroo::Scripts::Components {

template <class Projectile>
class ArcProjectile : public Damage {
 public:
  void AddForceInTheForwardDirection() { AddForceDirection(transform()->forward()); }
  void AddForceDirection(engine::Vec3 direction);
  void Destruction() { Helpers::ProjectileSupport::ShrinkAndRemove(this); }

  void OnEnabled() override;
  void OnDisabled() override;
  // Stops the arc, pushes a HitProp, does the action (not on "AimLayer"), removes the projectile.
  void OnTriggerBegin(engine::Collider* other) override;

 protected:
  // Collider on, launched, body non-kinematic, the arc to newTarget, trail shown, "Destruction"
  // after destructionTime.
  void FlyArcTo(engine::Vec3 newTarget);

  // A physics contact's steps up to the "Boundry" test, in this order: the arc stops; a
  // hittable node is hit while canDamage (and, with checkForSingle, while _hasHit is clear;
  // the hit cancels "Destruction" when the projectile stays in what it strikes);
  // else a "Ground" contact reports the ground and ends canDamage (only the first one when
  // groundCollisionIsDone is given); an action is done (not on "AimLayer"); a prop is pushed
  // or a breakable broken and the projectile vanishes; on "Boundry" it is removed.
  // Returns whether the projectile is still in play (false also for a contact without a node).
  bool Strike(const engine::Collision& collision, bool& canDamage, bool* groundCollisionIsDone);

  void StopArc();
  // Takes the projectile out at once: it takes no more contacts and is removed at the frame's end.
  void Vanish();

 private:
  Projectile& self() { return static_cast<Projectile&>(*this); }
};

template <class Projectile>
void ArcProjectile<Projectile>::OnEnabled() {
  if (engine::Collider* c = self().myCollider.get()) c->SetEnabled(false);
  Managers::GameEvents::GameActionEvent.Listen(&self(), &Projectile::DestroyNow);
}

template <class Projectile>
void ArcProjectile<Projectile>::OnDisabled() {
  Managers::GameEvents::GameActionEvent.Remove(&self(), &Projectile::DestroyNow);
}

template <class Projectile>
void ArcProjectile<Projectile>::FlyArcTo(engine::Vec3 newTarget) {
  Projectile& s = self();
  if (engine::Collider* c = s.myCollider.get()) c->SetEnabled(true);
  s._isThrown = true;
  if (engine::RigidBody* body = s.rb.get()) body->SetKinematic(false);
  if (BezierCurve* arc = s.bezierCurve.get()) arc->CalculateBezier(newTarget);
  if (engine::SceneObject* trail = s.trailObj.get()) trail->SetActive(true);
  engine::Invoke(this, "Destruction", s.destructionTime);
}

template <class Projectile>
void ArcProjectile<Projectile>::AddForceDirection(engine::Vec3 direction) {
  if (engine::RigidBody* body = self().rb.get()) body->SetVelocity(direction * self().forceAmount);
  engine::Invoke(this, "Destruction", self().destructionTime);
}

template <class Projectile>
void ArcProjectile<Projectile>::StopArc() {
  if (BezierCurve* arc = self().bezierCurve.get()) arc->StopCalculating();
}

template <class Projectile>
void ArcProjectile<Projectile>::Vanish() {
  engine::CancelInvoke(this, "Destruction");
  Helpers::ProjectileSupport::Vanish(this);
}

template <class Projectile>
bool ArcProjectile<Projectile>::Strike(const engine::Collision& collision, bool& canDamage, bool* groundCollisionIsDone) {
  using Helpers::ProjectileSupport;
  using Helpers::SceneServices;
  using Managers::GameEvents;
  engine::SceneObject* other = collision.sceneObject;
  if (!other) return false;
  const engine::Vec3 point = collision.contact.point;
  Helpers::NodeCapabilities caps = Helpers::NodeCapabilities::Of(other);

  StopArc();
  if (Interfaces::IHitAble* hitAble = caps.hitAble()) {
    if (canDamage && (!checkForSingle || !_hasHit)) {
      if (checkForSingle) _hasHit = true;
      hitAble->Hit(HitDirection());
      GameEvents::HitPointReceive.Send(point, true);
      ClearHitLater();
      // One that stays in the character it struck outlives its lifetime; one that only bounces
      // off goes like any other spent projectile.
      if (self().StaysInWhatItStrikes()) engine::CancelInvoke(this, "Destruction");
      SceneServices::PlaySound("HitPerson");
      self()._hitEnemy = true;
    }
  } else if (other->CompareTag("Ground") && !(groundCollisionIsDone && *groundCollisionIsDone)) {
    if (groundCollisionIsDone) *groundCollisionIsDone = true;
    GameEvents::HitPointReceive.Send(point, false);
    if (canDamage) SceneServices::MarkMiss(other, point, collision.contact.normal);  // it missed
    canDamage = false;
  }
  if (Interfaces::IAction* action = caps.action(); action && !SceneServices::IsOnAimLayer(other)) {
    action->DoAction();
    canDamage = false;
  }
  if (Interfaces::IProp* prop = caps.prop()) {
    prop->Interact(transform()->forward());
    canDamage = false;
    Vanish();
    return false;
  }
  if (Interfaces::IBreakable* breakable = caps.breakable()) {
    breakable->Break();
    canDamage = false;
    Vanish();
    return false;
  }
  if (ProjectileSupport::IsOnLayer(other, "Boundry")) {
    ProjectileSupport::Remove(this);
    return false;
  }
  return true;
}

template <class Projectile>
void ArcProjectile<Projectile>::OnTriggerBegin(engine::Collider* other) {
  if (!other) return;
  engine::SceneObject* node = other->sceneObject();
  StopArc();
  if (auto* prop = node->GetComponent<Systems::Props::HitProp>()) prop->Interact(transform()->forward());
  if (auto* action = node->GetComponent<Interfaces::IAction>();
      action && !Helpers::SceneServices::IsOnAimLayer(node))
    action->DoAction();
  Helpers::ProjectileSupport::Remove(this);
}

}  // namespace Torvik::Smackaroo::Scripts::Components
