#include "weapons/projectiles/DamagingProjectile.h"

#include "core/GameEvents.h"
#include "damage/HitProp.h"
#include "damage/NodeCapabilities.h"
#include "damage/SceneServices.h"
#include "engine/core/Transform.h"
#include "engine/routines/Invoke.h"
#include "engine/tweens/Tweens.h"
#include "weapons/projectiles/ProjectileSupport.h"

namespace Torvik::Smackaroo::Scripts::Components {

using Helpers::NodeCapabilities;
using Helpers::ProjectileSupport;
using Helpers::SceneServices;
using Managers::GameEvents;

void DamagingProjectile::OnEnabled() {
  if (engine::Collider* c = myCollider.get()) c->SetEnabled(false);
  GameEvents::GameActionEvent.Listen(this, &DamagingProjectile::DestroyNow);
}

void DamagingProjectile::OnDisabled() { GameEvents::GameActionEvent.Remove(this, &DamagingProjectile::DestroyNow); }

void DamagingProjectile::SetTarget(engine::Vec3 newTarget, engine::Vec3 directionToMove) {
  if (engine::Collider* c = myCollider.get()) c->SetEnabled(true);
  _isThrown = true;
  if (engine::RigidBody* body = rb.get()) body->SetKinematic(false);
  if (BezierCurve* arc = bezierCurve.get()) arc->CalculateBezier(newTarget);
  _directionToThrowAt = directionToMove;
  if (engine::SceneObject* trail = trailObj.get()) trail->SetActive(true);
  engine::Invoke(this, "Destruction", destructionTime);
}

void DamagingProjectile::AddForceDirection(engine::Vec3 direction) {
  if (engine::RigidBody* body = rb.get()) body->SetVelocity(direction * forceAmount);
  engine::Invoke(this, "Destruction", destructionTime);
}

void DamagingProjectile::AddForceInTheForwardDirection() { AddForceDirection(transform()->forward()); }

void DamagingProjectile::Destruction() { ProjectileSupport::ShrinkAndRemove(this); }

void DamagingProjectile::DestroyNow(Enums::GameState) {
  if (!_isThrown || (!useForSling && _hitEnemy)) return;
  engine::Tweens::Kill(transform());
  ProjectileSupport::Remove(this);
}

void DamagingProjectile::StopArc() {
  if (BezierCurve* arc = bezierCurve.get()) arc->StopCalculating();
}

void DamagingProjectile::Vanish() {
  engine::CancelInvoke(this, "Destruction");
  sceneObject()->SetActive(false);
  ProjectileSupport::Remove(this);
}

void DamagingProjectile::OnContactBegin(const engine::Collision& collision) {
  engine::SceneObject* other = collision.sceneObject;
  if (!other) return;
  const engine::Vec3 point = collision.contact.point;
  NodeCapabilities caps = NodeCapabilities::Of(other);

  StopArc();
  if (Interfaces::IHitAble* hitAble = caps.hitAble()) {
    if (_canDamage && (!checkForSingle || !_hasHit)) {
      if (checkForSingle) _hasHit = true;
      hitAble->Hit(HitDirection());
      GameEvents::HitPointReceive.Send(point, true);
      ClearHitLater();
      engine::CancelInvoke(this, "Destruction");
      SceneServices::PlaySound("HitPerson");
      _hitEnemy = true;
    }
  }
  if (!caps.hitAble() && other->CompareTag("Ground") && !_groundCollisionIsDone) {
    _groundCollisionIsDone = true;
    GameEvents::HitPointReceive.Send(point, false);
    _canDamage = false;
  }
  if (Interfaces::IAction* action = caps.action(); action && !SceneServices::IsOnAimLayer(other)) {
    action->DoAction();
    _canDamage = false;
  }
  if (Interfaces::IProp* prop = caps.prop()) {
    prop->Interact(transform()->forward());
    _canDamage = false;
    Vanish();
    return;
  }
  if (Interfaces::IBreakable* breakable = caps.breakable()) {
    breakable->Break();
    _canDamage = false;
    Vanish();
    return;
  }
  if (ProjectileSupport::IsOnLayer(other, "Boundry")) {
    ProjectileSupport::Remove(this);
    return;
  }
  if (stickToSurface) {
    ProjectileSupport::SetLayer(visualModel.get(), "Default");
    if (useForSling) return;
    if (engine::Collider* c = myCollider.get()) c->SetEnabled(false);
    if (engine::RigidBody* body = rb.get()) body->SetKinematic(true);
    engine::Transform* t = transform();
    t->SetPosition(point);
    t->SetRotation(engine::Quat::LookRotation(collision.contact.normal * -1.0f));
    t->SetParent(collision.transform, true);
    return;
  }
  if (engine::RigidBody* body = rb.get()) {
    body->SetUseGravity(true);
    body->SetVelocity(_directionToThrowAt * forceAmount);
  }
  if (BezierCurve* arc = bezierCurve.get()) arc->SetEnabled(false);
}

void DamagingProjectile::OnTriggerBegin(engine::Collider* other) {
  if (!other) return;
  engine::SceneObject* node = other->sceneObject();
  StopArc();
  if (auto* prop = node->GetComponent<Systems::Props::HitProp>()) prop->Interact(transform()->forward());
  if (auto* action = node->GetComponent<Interfaces::IAction>(); action && !SceneServices::IsOnAimLayer(node))
    action->DoAction();
  ProjectileSupport::Remove(this);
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
