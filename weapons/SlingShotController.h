#pragma once
// The slingshot (PunchType Slingshot). A marble (a copy of marblePrefab) is loaded at start
// and 0.1 s after every release.
//
//   press    "Charge" on the sling's animator, "ArrowCharge", the hint hand goes, the arm's
//            tweens stop, the aim marker shows
//   held     every frame the pivot turns towards the aimed point and, while a marble is
//            loaded, a ray from the camera through the finger (no banner floor) finds the
//            point it will be shot at
//   release  "SlingShot", "Shoot", the sling's pivot back to rest, PunchHitEvent; a loaded
//            marble is detached and shot straight at that point (at its own speed); a reload
//            follows 0.1 s later (real time) either way.
// A reload that finds a marble already loaded (two releases within 0.1 s) keeps that one.
#include "core/ControllerBase.h"
#include "engine/animation/AnimationPlayer.h"
#include "weapons/projectiles/CanonProjectile.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class SlingShotController : public ControllerBase {
  SMK_CLASS(SlingShotController, ControllerBase)
 public:
  static constexpr float ReloadDelay = 0.1f;
  static inline const int Charge = engine::AnimationPlayer::StringToHash("Charge");
  static inline const int Shoot = engine::AnimationPlayer::StringToHash("Shoot");

  engine::Ref<engine::Transform> playerArm;
  engine::Ref<engine::Transform> projectileSpawningPos;
  engine::Ref<engine::Transform> rotationalPivot;
  engine::Ref<Components::CanonProjectile> marblePrefab;  // a template
  engine::Ref<engine::AnimationPlayer> bowAnimator;
  engine::Ref<Components::CanonProjectile> _curProjectile;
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
