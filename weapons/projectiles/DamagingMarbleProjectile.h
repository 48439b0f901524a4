#pragma once
// A marble that flies an arc like the arrow (see DamagingProjectile.h) and then simply rolls:
// every "Ground" contact raises HitPointReceive(point, false) and ends its damage, and after
// the "Boundry" test a contact changes nothing more (it never pins itself, its speed is its
// own). A prop or breakable it strikes is pushed or broken and the marble is removed.
// "Destruction" shrinks it away; a level event removes it unless it hit a character.
#include "core/GameState.h"
#include "weapons/projectiles/ArcProjectile.h"

namespace Torvik::Smackaroo::Scripts::Components {

class DamagingMarbleProjectile : public ArcProjectile<DamagingMarbleProjectile> {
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

  void SetTarget(engine::Vec3 newTarget) { FlyArcTo(newTarget); }
  void DestroyNow(Enums::GameState state);
  // A character hit keeps the marble for the rest of the level.
  bool StaysInWhatItStrikes() const { return true; }

  void OnContactBegin(const engine::Collision& collision) override;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
