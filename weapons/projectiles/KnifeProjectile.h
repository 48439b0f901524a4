#pragma once
// The throwing knife. It does not fly by physics: once thrown it moves straight at its target
// point at forceAmount units per second (kinematic, collider off, blade spinning) and resolves
// the hit when it arrives. The target point is kept in the struck collider's own space, so a
// knife thrown at a moving body part lands on the same spot of it.
//
// ResolveHit(other, point, normal), on arrival:
//   1. the spin stops (blade back to rest), "Destruction" is cancelled
//   2. no target (or it is gone): "Destruction" now, shrinking the knife away
//   3. other hittable: hit, HitPointReceive(point, true), "KnifeHit", marked _hitEnemy;
//      else tagged "Ground": HitPointReceive(point, false), "KnifeHitDown"
//   4. other's action unless on "AimLayer", "KnifeHitDown"
//   5. other a prop (pushed along the knife's forward axis) or else breakable (broken):
//      "KnifeHitDown" and the knife is removed (it vanishes at once)
//   6. other on "Boundry": removed
//   7. otherwise it sticks: at the point, facing into the surface, a child of what it struck;
//      a knife in a character stays there, following that body part.
// A flight longer than destructionTime ends in "Destruction". A level event removes a thrown
// knife unless it hit a character.
#include "core/GameState.h"
#include "damage/Damage.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/tweens/TweenAnimation.h"

namespace Torvik::Smackaroo::Scripts::Components {

class KnifeProjectile : public Damage {
  SMK_CLASS(KnifeProjectile, Damage)
 public:
  float destructionTime = 3;
  engine::Ref<engine::RigidBody> rb;
  engine::Ref<engine::Collider> myCollider;
  float forceAmount = 25;
  engine::Ref<engine::TweenAnimation> knifeRotationalPivot;
  engine::Ref<engine::SceneObject> visualObj;
  bool _thrown = false;
  bool _hitEnemy = false;
  bool _flying = false;
  engine::Ref<engine::Collider> _targetCollider;
  engine::Ref<engine::Transform> _targetTransform;
  engine::Vec3 _targetLocalPoint;
  engine::Vec3 _targetWorldPoint;
  engine::Vec3 _targetNormal;

  void ThrowAtTarget(engine::Vec3 targetPoint, engine::Collider* targetCollider, engine::Vec3 surfaceNormal);
  void ThrowWithoutTarget(engine::Vec3 direction, float distance);
  void BeginFlight();
  engine::Vec3 CurrentTargetPoint() const;
  void ResolveHit(engine::Collider* other, engine::Vec3 point, engine::Vec3 normal);
  void Destruction();
  void DestroyNow(Enums::GameState state);

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
  void OnContactBegin(const engine::Collision& collision) override;
  void OnTriggerBegin(engine::Collider* other) override;

 private:
  void StopSpin();
};

}  // namespace Torvik::Smackaroo::Scripts::Components
