/*
 * Turns a launch velocity into a rolling physics body and applies what each contact does to the
 * thing struck. Both public launch methods meet in Launch, which stores the direction that
 * StrikeDirection later reads for hits. From then on the physics engine drives the ball, and
 * contacts and triggers only react. A ball ends through the timed Destruction or through
 * DestroyNow, which answers GameActionEvent while the component is enabled.
 */
#include "weapons/projectiles/CanonProjectile.h"

#include "core/GameEvents.h"
#include "damage/HitProp.h"
#include "damage/NodeCapabilities.h"
#include "damage/SceneServices.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Invoke.h"
#include "engine/tweens/Tweens.h"
#include "weapons/projectiles/ProjectileSupport.h"

namespace Torvik::Smackaroo::Scripts::Components {

using Helpers::NodeCapabilities;
using Helpers::ProjectileSupport;
using Helpers::SceneServices;
using Managers::GameEvents;

void CanonProjectile::OnCreated() {
  if (useAutoDestruction) engine::Invoke(this, "Destruction", destructionTime);
}

void CanonProjectile::OnEnabled() { GameEvents::GameActionEvent.Listen(this, &CanonProjectile::DestroyNow); }

void CanonProjectile::OnDisabled() { GameEvents::GameActionEvent.Remove(this, &CanonProjectile::DestroyNow); }

// The velocity carries both direction and speed. With forward (0,0,1) and forceAmount 20 the body
// gets (0,0,20) while _flightDirection keeps (0,0,1). ForceInTheDirectionOf does not normalize its
// argument, so a longer dir gives a faster ball.
void CanonProjectile::Launch(engine::Vec3 velocity) {
  _isThrown = true;
  // A velocity of almost no length has no usable direction, so the ball's forward axis stands in
  // for it. The value is kept because bounces change the body's own velocity afterwards.
  _flightDirection = velocity.Length() > 0.00001f ? velocity.Normalized() : transform()->forward();
  if (engine::RigidBody* body = rb.get()) {
    // Kinematic goes off first, because a kinematic body is not driven by its velocity.
    body->SetKinematic(false);
    body->SetVelocity(velocity);
  }
  // The opposite test to the one in OnCreated, so the flag picks one of the two places to start
  // the timer. With it clear, a ball that is not launched has no timer running.
  if (!useAutoDestruction) engine::Invoke(this, "Destruction", destructionTime);
}

void CanonProjectile::AddForceInTheForwardDirection() { Launch(transform()->forward() * forceAmount); }

void CanonProjectile::ForceInTheDirectionOf(engine::Vec3 dir) { Launch(dir * forceAmount); }

// Launch speed does not scale the hit: launched at (0,0,20) with forceMultiplier 3, the result is
// (0,0,3).
engine::Vec3 CanonProjectile::StrikeDirection() const {
  return (_isThrown ? _flightDirection : transform()->forward()) * forceMultiplier;
}

void CanonProjectile::GravityOn() {
  if (engine::RigidBody* body = rb.get()) body->SetUseGravity(true);
}

void CanonProjectile::SpawnDestructionParticles() {
  ProjectileSupport::SpawnParticles(destructionParticles.get(), transform()->position());
}

void CanonProjectile::Destruction() {
  SpawnDestructionParticles();
  ProjectileSupport::Remove(this);
}

void CanonProjectile::DestroyNow(Enums::GameState) {
  if (!_isThrown) return;
  // The pending call is dropped so that it cannot still make particles for a ball being removed.
  engine::CancelInvoke(this, "Destruction");
  ProjectileSupport::Remove(this);
}

void CanonProjectile::OnContactBegin(const engine::Collision& collision) {
  engine::SceneObject* other = collision.sceneObject;
  if (!other) return;
  const engine::Vec3 point = collision.contact.point;
  const engine::Vec3 forward = transform()->forward();
  NodeCapabilities caps = NodeCapabilities::Of(other);

  if (Interfaces::IHitAble* hitAble = caps.hitAble()) {
    GravityOn();
    // Away from the shooter: the way the ball was sent (the stage faces the player along +z, so
    // a fixed world axis would throw the struck body back over the stage at the player).
    const engine::Vec3 direction = StrikeDirection();
    if (!checkForSingle) {
      hitAble->Hit(direction);
      GameEvents::HitPointReceive.Send(point, true);
      SpawnDestructionParticles();
      SceneServices::PlaySound("HitPerson");
      ClearHitLater();
    } else if (!_hasHit) {
      _hasHit = true;  // a single-target ball hits once in its life
      hitAble->Hit(direction);
      SceneServices::PlaySound("HitPerson");
    }
  } else if (other->CompareTag("Ground")) {
    GameEvents::HitPointReceive.Send(point, false);
    GravityOn();
  }
  // The test must come before the flag is set, or no contact would leave a mark. A first contact
  // with a character sets the flag too, so a later bounce on the stage leaves none.
  if (!caps.hitAble() && !_metSomething) SceneServices::MarkMiss(other, point, collision.contact.normal);
  _metSomething = true;  // only the first thing a ball meets marks a miss, not every bounce
  // This test and the two below are independent, so a node with several capabilities gets each
  // effect in turn.
  if (Interfaces::IAction* action = caps.action()) {
    if (!SceneServices::IsOnAimLayer(other)) action->DoAction();
    GravityOn();
  }
  if (Interfaces::IProp* prop = caps.prop()) {
    prop->Interact(forward);
    SpawnDestructionParticles();
    GravityOn();
  }
  if (Interfaces::IBreakable* breakable = caps.breakable()) {
    breakable->Break();
    SpawnDestructionParticles();
    GravityOn();
  }
  ProjectileSupport::SetLayer(visualObj.get(), "Default");
}

void CanonProjectile::OnTriggerBegin(engine::Collider* other) {
  if (!other) return;
  if (auto* prop = other->sceneObject()->GetComponent<Systems::Props::HitProp>()) {
    prop->Interact(transform()->forward());
    SpawnDestructionParticles();
    GravityOn();
  }
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::CanonProjectile;
// Destruction is also named by string in the Invoke and CancelInvoke calls above, so a rename has
// to cover those as well.
SMK_REGISTER(CanonProjectile, "Torvik.Smackaroo.Scripts.Components.CanonProjectile") {
  SMK_FIELD(destructionTime);
  SMK_FIELD(rb);
  SMK_FIELD(useAutoDestruction);
  SMK_FIELD(forceAmount);
  SMK_FIELD(visualObj);
  SMK_FIELD(destructionParticles);
  SMK_FIELD(_isThrown);
  SMK_METHOD(Destruction);
  SMK_METHOD(AddForceInTheForwardDirection);
  SMK_METHOD(SpawnDestructionParticles);
}
