#pragma once
// The bow (PunchType Arrow). An arrow (a copy of damagingPrefab) is loaded at start and 0.1 s
// after every release.
//
//   press    "Charge" on the bow's animator, "ArrowCharge", the hint hand goes, the arm's
//            tweens stop, the aim marker shows
//   held     every frame the pivot turns towards the aimed point and, while an arrow is
//            loaded, a ray from the camera through the finger (no banner floor) finds the
//            point the arrow will fly to
//   release  "SlingShot", "Shoot", the bow's pivot back to rest, PunchHitEvent; a loaded arrow
//            is detached and flies an arc to that point; a reload follows 0.1 s later (real
//            time) either way. With no hit during the hold the arrow flies to the last point.
// A reload that finds an arrow already loaded (two releases within 0.1 s) keeps that one
// rather than leaving a second arrow stuck in the bow.
#include "core/ControllerBase.h"
#include "engine/animation/AnimationPlayer.h"
#include "weapons/projectiles/DamagingProjectile.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class ArrowThrowController : public ControllerBase {
  SMK_CLASS(ArrowThrowController, ControllerBase)
 public:
  static constexpr float ReloadDelay = 0.1f;
  static inline const int Charge = engine::AnimationPlayer::StringToHash("Charge");
  static inline const int Shoot = engine::AnimationPlayer::StringToHash("Shoot");

  engine::Ref<engine::Transform> playerArm;
  engine::Ref<engine::Transform> projectileSpawningPos;
  engine::Ref<engine::Transform> rotationalPivot;
  engine::Ref<Components::DamagingProjectile> damagingPrefab;  // a template
  engine::Ref<engine::AnimationPlayer> bowAnimator;
  engine::Ref<Components::DamagingProjectile> _curProjectile;
  engine::Quat _startRotOfPivot;

  void OnFirstFrame() override;
  void HoldInput() override;
  void ReleaseInput() override;
  void HandleTheAimTarget() override;

 private:
  void RaycastForHitting();
  void LoadProjectile();
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
