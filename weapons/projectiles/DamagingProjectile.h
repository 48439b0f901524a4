#pragma once
// The arrow: loaded with its collider off, launched along an arc (SetTarget) or straight
// (AddForceInTheForwardDirection, AddForceDirection), pinned where it strikes.
//
// Physics contact with N, in this order:
//   1. the arc mover stops
//   2. N hittable: hit while _canDamage (with checkForSingle also only while _hasHit is clear,
//      which it then sets); a hit raises HitPointReceive(point, true), clears _hasHit 0.2 s
//      later, plays "HitPerson" and marks _hitEnemy; an arrow that pins itself (see 7) also
//      cancels "Destruction".
//      Otherwise, the first contact with the "Ground": HitPointReceive(point, false) and the
//      arrow can no longer damage.
//   3. N's action unless N is on "AimLayer" (no more damage)
//   4. N a prop: pushed along the arrow's forward axis (no more damage), and the arrow is
//      removed; 5. N breakable: broken, the same. (The arrow vanishes into what it struck.)
//   6. N on "Boundry": removed
//   7. stickToSurface: visualModel goes to "Default"; unless useForSling the arrow pins
//      itself: collider off, kinematic, at the contact point facing into the surface, a child
//      of what it struck, so it rides along with that body part or prop
//   8. otherwise it falls: gravity on, no arc, velocity forceAmount × the launch direction
// Trigger: the arc stops, a HitProp is pushed, an action done (not on "AimLayer"), removed.
//
// "Destruction" (destructionTime after launch) shrinks it away over 0.25 s. Any GameActionEvent
// removes a launched arrow unless it is pinned in a character it hit: one that does not pin
// itself (stickToSurface clear, or useForSling) goes like any other spent arrow, hit or not.
#include "core/GameState.h"
#include "weapons/projectiles/ArcProjectile.h"

namespace Torvik::Smackaroo::Scripts::Components {

class DamagingProjectile : public ArcProjectile<DamagingProjectile> {
  SMK_CLASS(DamagingProjectile, Damage)
 public:
  bool useForSling = false;
  bool stickToSurface = true;
  float destructionTime = 3;
  engine::Ref<engine::SceneObject> trailObj;
  engine::Ref<engine::RigidBody> rb;
  engine::Ref<engine::Collider> myCollider;
  float forceAmount = 10;
  engine::Ref<engine::SceneObject> visualModel;
  engine::Ref<BezierCurve> bezierCurve;
  engine::Vec3 _directionToThrowAt;
  bool _isThrown = false;
  bool _hitEnemy = false;
  bool _groundCollisionIsDone = false;
  bool _canDamage = true;

  void SetTarget(engine::Vec3 newTarget, engine::Vec3 directionToMove);
  void DestroyNow(Enums::GameState state);
  // Whether it pins itself where it strikes and so stays in a character it hit.
  bool StaysInWhatItStrikes() const { return stickToSurface && !useForSling; }

  void OnContactBegin(const engine::Collision& collision) override;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
