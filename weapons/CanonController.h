#pragma once
// The cannon (PunchType Canon).
//
//   press    the hint hand goes; the cannon (weaponScalingPivot) starts at scale 1 and grows
//            to firingScale over scalingDelay (scalingInEase); when it gets there the charge
//            is complete: buffVfx glows and the next shot is the charged one. Marker shows.
//   held     every frame the pivot turns towards the aimed point and the hitting ray runs
//   release  "CanonThrow", the glow stops, the muzzle flash plays, the cannon shrinks back to
//            scale 1 over 0.15 s (scaleOutEase), PunchHitEvent; a ball is made at
//            projectileSpawningPos and fired along its forward axis: superCanon (several
//            balls) after a complete charge, else normalCanon. The charge never carries over
//            to the next touch.
#include "core/ControllerBase.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tweens/Ease.h"
#include "weapons/projectiles/CanonProjectile.h"
#include "weapons/projectiles/MultiCanonProjectile.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class CanonController : public ControllerBase {
  SMK_CLASS(CanonController, ControllerBase)
 public:
  static constexpr float ScaleOutSeconds = 0.15f;

  engine::Ref<engine::Transform> playerArm;
  engine::Ref<engine::Transform> projectileSpawningPos;
  engine::Ref<engine::Transform> rotationalPivot;
  engine::Ref<engine::Transform> weaponScalingPivot;
  engine::Vec3 firingScale{1.3f, 1.3f, 1.3f};
  float scalingDelay = 1;
  engine::Ease scalingInEase = engine::Ease::OutQuad;
  engine::Ease scaleOutEase = engine::Ease::OutBack;
  engine::Ref<engine::ParticleSystem> shootVfx;
  engine::Ref<engine::ParticleSystem> buffVfx;
  engine::Ref<Components::CanonProjectile> normalCanon;      // a template
  engine::Ref<Components::MultiCanonProjectile> superCanon;  // a template
  bool _superCharged = false;
  engine::Ref<Components::CanonProjectile> _curProjectile;
  engine::Ref<Components::MultiCanonProjectile> _curPowerProjectile;
  engine::Quat _startRotOfPivot;

  void OnFirstFrame() override;
  void HoldInput() override;
  void ReleaseInput() override;
  void HandleTheAimTarget() override;

 private:
  void RaycastForHitting() { CastHittingRay(); }
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
