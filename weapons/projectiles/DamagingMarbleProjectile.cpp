#include "weapons/projectiles/DamagingMarbleProjectile.h"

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

void DamagingMarbleProjectile::OnEnabled() {
  if (engine::Collider* c = myCollider.get()) c->SetEnabled(false);
  GameEvents::GameActionEvent.Listen(this, &DamagingMarbleProjectile::DestroyNow);
}

void DamagingMarbleProjectile::OnDisabled() {
  GameEvents::GameActionEvent.Remove(this, &DamagingMarbleProjectile::DestroyNow);
}

void DamagingMarbleProjectile::SetTarget(engine::Vec3 newTarget) {
  if (engine::Collider* c = myCollider.get()) c->SetEnabled(true);
  _isThrown = true;
  if (engine::RigidBody* body = rb.get()) body->SetKinematic(false);
  if (BezierCurve* arc = bezierCurve.get()) arc->CalculateBezier(newTarget);
  if (engine::SceneObject* trail = trailObj.get()) trail->SetActive(true);
  engine::Invoke(this, "Destruction", destructionTime);
}

void DamagingMarbleProjectile::AddForceDirection(engine::Vec3 direction) {
  if (engine::RigidBody* body = rb.get()) body->SetVelocity(direction * forceAmount);
  engine::Invoke(this, "Destruction", destructionTime);
}

void DamagingMarbleProjectile::AddForceInTheForwardDirection() { AddForceDirection(transform()->forward()); }

void DamagingMarbleProjectile::Destruction() { ProjectileSupport::ShrinkAndRemove(this); }

void DamagingMarbleProjectile::DestroyNow(Enums::GameState) {
  if (!_isThrown || _hitEnemy) return;
  engine::Tweens::Kill(transform());
  ProjectileSupport::Remove(this);
}

void DamagingMarbleProjectile::StopArc() {
  if (BezierCurve* arc = bezierCurve.get()) arc->StopCalculating();
}

void DamagingMarbleProjectile::Vanish() {
  engine::CancelInvoke(this, "Destruction");
  sceneObject()->SetActive(false);
  ProjectileSupport::Remove(this);
}

void DamagingMarbleProjectile::OnContactBegin(const engine::Collision& collision) {
  engine::SceneObject* other = collision.sceneObject;
  if (!other) return;
  const engine::Vec3 point = collision.contact.point;
  NodeCapabilities caps = NodeCapabilities::Of(other);

  StopArc();
  if (Interfaces::IHitAble* hitAble = caps.hitAble()) {
    if (canDamage && (!checkForSingle || !_hasHit)) {
      if (checkForSingle) _hasHit = true;
      hitAble->Hit(HitDirection());
      GameEvents::HitPointReceive.Send(point, true);
      ClearHitLater();
      engine::CancelInvoke(this, "Destruction");
      SceneServices::PlaySound("HitPerson");
      _hitEnemy = true;
    }
  } else if (other->CompareTag("Ground")) {
    GameEvents::HitPointReceive.Send(point, false);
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
    return;
  }
  if (Interfaces::IBreakable* breakable = caps.breakable()) {
    breakable->Break();
    canDamage = false;
    Vanish();
    return;
  }
  if (ProjectileSupport::IsOnLayer(other, "Boundry")) ProjectileSupport::Remove(this);
}

void DamagingMarbleProjectile::OnTriggerBegin(engine::Collider* other) {
  if (!other) return;
  engine::SceneObject* node = other->sceneObject();
  StopArc();
  if (auto* prop = node->GetComponent<Systems::Props::HitProp>()) prop->Interact(transform()->forward());
  if (auto* action = node->GetComponent<Interfaces::IAction>(); action && !SceneServices::IsOnAimLayer(node))
    action->DoAction();
  ProjectileSupport::Remove(this);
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
