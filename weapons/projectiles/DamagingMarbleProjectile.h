#pragma once
// A marble that flies an arc like the arrow (see DamagingProjectile.h) and then simply rolls:
// every "Ground" contact raises HitPointReceive(point, false) and ends its damage, and after
// the "Boundry" test a contact changes nothing more (it never pins itself, its speed is its
// own). A prop or breakable it strikes is pushed or broken and the marble is removed.
// "Destruction" shrinks it away; a level event removes it unless it hit a character.
#include "core/GameState.h"
#include "damage/Damage.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "weapons/projectiles/BezierCurve.h"

namespace Torvik::Smackaroo::Scripts::Components {

class DamagingMarbleProjectile : public Damage {
  SMK_CLASS(DamagingMarbleProjectile, Damage)
 public:
  float destructionTime = 3;
  engine::Ref<engine::SceneObject> trailObj;
  engine::Ref<engine::RigidBody> rb;
  float forceAmount = 10;
  engine::Ref<engine::Collider> myCollider;
  engine::Ref<engine::SceneObject> visualModel;  // not read
  engine::Ref<BezierCurve> bezierCurve;
  bool _isThrown = false;
  bool _hitEnemy = false;
  bool canDamage = true;

  void SetTarget(engine::Vec3 newTarget);
  void AddForceInTheForwardDirection();
  void AddForceDirection(engine::Vec3 direction);
  void Destruction();
  void DestroyNow(Enums::GameState state);

  void OnEnabled() override;
  void OnDisabled() override;
  void OnContactBegin(const engine::Collision& collision) override;
  void OnTriggerBegin(engine::Collider* other) override;

 private:
  void StopArc();
  void Vanish();
};

}  // namespace Torvik::Smackaroo::Scripts::Components
