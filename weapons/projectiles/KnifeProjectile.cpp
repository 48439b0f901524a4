/*
 * Moves a thrown knife by its transform, frame by frame, and settles what happens on arrival. Both
 * throw methods call BeginFlight and then record a goal, which OnFrame chases until it calls
 * ResolveHit. ResolveHit either shrinks the knife away, removes it or leaves it stuck as a child
 * of the target. _flying gates the movement, while _thrown and _hitEnemy decide whether a level
 * event removes the knife.
 */
#include "weapons/projectiles/KnifeProjectile.h"

#include "core/GameEvents.h"
#include "damage/NodeCapabilities.h"
#include "damage/SceneServices.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/routines/Invoke.h"
#include "engine/tweens/Tweens.h"
#include "weapons/projectiles/ProjectileSupport.h"

namespace Torvik::Smackaroo::Scripts::Components {

using engine::Vec3;
using Helpers::NodeCapabilities;
using Helpers::ProjectileSupport;
using Helpers::SceneServices;
using Managers::GameEvents;

void KnifeProjectile::OnEnabled() {
  if (engine::Collider* c = myCollider.get()) c->SetEnabled(false);
  GameEvents::GameActionEvent.Listen(this, &KnifeProjectile::DestroyNow);
}

void KnifeProjectile::OnDisabled() { GameEvents::GameActionEvent.Remove(this, &KnifeProjectile::DestroyNow); }

// _thrown stays set for good, while _flying lasts only until arrival or Destruction. The timer
// bounds the reach: at the defaults, 25 units per second for 3 seconds is about 75 units.
void KnifeProjectile::BeginFlight() {
  _thrown = true;
  _flying = true;
  if (engine::Collider* c = myCollider.get()) c->SetEnabled(false);
  if (engine::RigidBody* body = rb.get()) body->SetKinematic(true);
  if (engine::TweenAnimation* spin = knifeRotationalPivot.get()) spin->Play();
  engine::Invoke(this, "Destruction", destructionTime);
}

void KnifeProjectile::ThrowAtTarget(Vec3 targetPoint, engine::Collider* targetCollider, Vec3 surfaceNormal) {
  BeginFlight();
  _targetCollider = targetCollider;
  _targetTransform = targetCollider ? targetCollider->transform() : nullptr;
  _targetWorldPoint = targetPoint;
  engine::Transform* t = _targetTransform.get();
  // Without a collider the local point simply holds the world point.
  _targetLocalPoint = t ? t->InverseTransformPoint(targetPoint) : targetPoint;
  _targetNormal = surfaceNormal;
}

// Direction is expected to be a unit vector, since its length scales the distance. From (0,1,0)
// along (0,0,1) with distance 30 the goal is (0,1,30). Arrival then finds no collider and the
// knife shrinks away.
void KnifeProjectile::ThrowWithoutTarget(Vec3 direction, float distance) {
  BeginFlight();
  _targetCollider = nullptr;
  _targetTransform = nullptr;
  _targetWorldPoint = transform()->position() + direction * distance;
  _targetLocalPoint = _targetWorldPoint;
  _targetNormal = direction * -1.0f;
}

// Worked out afresh on each call, so the goal follows the target's movement and rotation. If the
// target transform is gone, the world point recorded at the throw takes over.
Vec3 KnifeProjectile::CurrentTargetPoint() const {
  if (engine::Transform* t = _targetTransform.get()) return t->TransformPoint(_targetLocalPoint);
  return _targetWorldPoint;
}

void KnifeProjectile::OnFrame() {
  if (!_flying) return;
  const Vec3 goal = CurrentTargetPoint();
  engine::Transform* t = transform();
  const Vec3 left = goal - t->position();
  const float step = forceAmount * engine::Time::deltaTime;
  // Landing exactly on the goal when it is within one step prevents overshooting. At 25 units per
  // second and a 0.02 s frame the step is 0.5, so with 0.3 left the knife goes straight to the
  // goal. It also keeps a zero offset from being normalized.
  t->SetPosition(left.Length() <= step ? goal : t->position() + left.Normalized() * step);
  // The limit is a squared length, so it means 0.01 units.
  if ((goal - t->position()).SqrLength() <= 0.0001f) {
    // Cleared before resolving, so the next frame does not resolve the same arrival again.
    _flying = false;
    ResolveHit(_targetCollider.get(), goal, _targetNormal);
  }
}

void KnifeProjectile::StopSpin() {
  if (engine::TweenAnimation* spin = knifeRotationalPivot.get()) {
    // The tween is killed before the rotation is reset, so it cannot turn the blade again
    // afterwards.
    spin->Kill();
    spin->transform()->SetLocalRotation(engine::Quat::Identity());
  }
}

void KnifeProjectile::ResolveHit(engine::Collider* other, Vec3 point, Vec3 normal) {
  StopSpin();
  // Without this the flight timer could still shrink away a knife that has stuck.
  engine::CancelInvoke(this, "Destruction");
  if (!other) {
    Destruction();
    return;
  }
  engine::SceneObject* node = other->sceneObject();
  NodeCapabilities caps = NodeCapabilities::Of(node);
  if (Interfaces::IHitAble* hitAble = caps.hitAble()) {
    hitAble->Hit(HitDirection());
    GameEvents::HitPointReceive.Send(point, true);
    SceneServices::PlaySound("KnifeHit");
    _hitEnemy = true;
  } else if (node->CompareTag("Ground")) {
    GameEvents::HitPointReceive.Send(point, false);
    SceneServices::MarkMiss(node, point, normal);
    SceneServices::PlaySound("KnifeHitDown");
  }
  if (Interfaces::IAction* action = caps.action(); action && !SceneServices::IsOnAimLayer(node)) {
    action->DoAction();
    SceneServices::PlaySound("KnifeHitDown");
  }
  Interfaces::IProp* prop = caps.prop();
  // A prop takes precedence: a node that is both is pushed and not broken.
  Interfaces::IBreakable* breakable = prop ? nullptr : caps.breakable();
  if (prop || breakable) {
    if (prop) prop->Interact(transform()->forward());
    else breakable->Break();
    SceneServices::PlaySound("KnifeHitDown");
    // It vanishes into what it struck, and is removed rather than left switched off for good.
    ProjectileSupport::Vanish(this);
    return;
  }
  if (ProjectileSupport::IsOnLayer(node, "Boundry")) {
    ProjectileSupport::Remove(this);
    return;
  }
  ProjectileSupport::SetLayer(visualObj.get(), "Default");
  if (engine::Collider* c = myCollider.get()) c->SetEnabled(false);
  if (engine::RigidBody* body = rb.get()) body->SetKinematic(true);
  engine::Transform* t = transform();
  t->SetPosition(point);
  // A zero normal gives no direction to look along, so the knife keeps its flight rotation.
  // Otherwise a normal of (0,0,-1) makes it face (0,0,1).
  if (normal.SqrLength() > 0) t->SetRotation(engine::Quat::LookRotation((normal * -1.0f).Normalized()));
  // Parented last, once the world position and rotation are final.
  t->SetParent(other->transform(), true);
}

void KnifeProjectile::OnContactBegin(const engine::Collision& collision) {
  ResolveHit(collision.collider, collision.contact.point, collision.contact.normal);
}

void KnifeProjectile::OnTriggerBegin(engine::Collider* other) {
  Damage::OnTriggerBegin(other);
  SceneServices::PlaySound("KnifeHitDown");
  StopSpin();
  ProjectileSupport::Remove(this);
}

void KnifeProjectile::Destruction() {
  // Stops OnFrame from moving the knife or resolving a hit while it shrinks.
  _flying = false;
  ProjectileSupport::ShrinkAndRemove(this);
}

void KnifeProjectile::DestroyNow(Enums::GameState) {
  if (!_thrown || _hitEnemy) return;
  ProjectileSupport::StopAndRemove(this);
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::KnifeProjectile;
// Destruction is also scheduled and cancelled by its string name, so a rename must change those
// calls too.
SMK_REGISTER(KnifeProjectile, "Torvik.Smackaroo.Scripts.Components.KnifeProjectile") {
  SMK_FIELD(destructionTime);
  SMK_FIELD(rb);
  SMK_FIELD(myCollider);
  SMK_FIELD(forceAmount);
  SMK_FIELD(knifeRotationalPivot);
  SMK_FIELD(visualObj);
  SMK_FIELD(_thrown);
  SMK_FIELD(_hitEnemy);
  SMK_FIELD(_flying);
  SMK_FIELD(_targetCollider);
  SMK_FIELD(_targetTransform);
  SMK_FIELD(_targetLocalPoint);
  SMK_FIELD(_targetWorldPoint);
  SMK_FIELD(_targetNormal);
  SMK_METHOD(Destruction);
  SMK_METHOD(BeginFlight);
}
