#pragma once
// The throwing knives (PunchType Knife). A knife (a copy of damagingPrefab) waits in the hand.
//
//   press    ignored while a throw is under way; else the hint hand goes, the arm's tweens
//            stop, the aim marker shows, and a knife is loaded if the hand is empty
//   held     every frame the pivot turns towards the aimed point and a ray from the camera
//            through the finger (never below the banner floor) records the aim point, kept in
//            the space of what it hit (the anchor) so that it follows a moving body part; a
//            miss keeps the last aim point
//   release  "KnifeThrow", "Throw" on the hand's animator, PunchHitEvent; the knife stays in
//            the hand until the animation lets go (ThrowThisKnife, through KnifeThrower)
//
// ThrowThisKnife: the hand is ready again; the knife is detached and thrown at what a ray from
// the camera towards the aim point hits now (TryResolveTarget), or, without such a target,
// 40 units along GetThrowDirection, after which it shrinks away. The pivot turns back to rest
// over 0.2 s, the aim point is forgotten and a new knife is loaded at once.
#include "core/ControllerBase.h"
#include "engine/animation/AnimationPlayer.h"
#include "weapons/projectiles/KnifeProjectile.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class KnifeThrowController : public ControllerBase {
  SMK_CLASS(KnifeThrowController, ControllerBase)
 public:
  static constexpr float NoTargetDistance = 40;
  static inline const int Throw = engine::AnimationPlayer::StringToHash("Throw");

  engine::Ref<engine::Transform> playerArm;
  engine::Ref<engine::Transform> projectileSpawningPos;
  engine::Ref<Components::KnifeProjectile> damagingPrefab;  // a template
  engine::Ref<engine::AnimationPlayer> knifeThrowAnimator;
  engine::Ref<Components::KnifeProjectile> _curProjectile;
  bool _canThrow = false;
  engine::Ref<engine::Transform> _aimAnchor;
  engine::Vec3 _aimLocalPoint;
  engine::Vec3 _aimWorldPoint;
  bool _hasAimPoint = false;

  void OnFirstFrame() override;
  void HoldInput() override;
  void ReleaseInput() override;
  void HandleTheAimTarget() override;

  // Called when the throwing animation lets go of the knife.
  void ThrowThisKnife();

 private:
  void RaycastForHitting();
  void LoadProjectile();
  // The aim point now: the anchor's local point in world space while the anchor lives.
  engine::Vec3 CurrentAimPoint() const;
  bool TryResolveTarget(engine::RaycastHit& hit) const;
  engine::Vec3 GetThrowDirection(engine::Vec3 from) const;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
