#pragma once
// The bow (PunchType Arrow): loaded, drawn and released as DrawnLauncher.h tells. The arrow is a
// copy of damagingPrefab; at release it flies an arc to the aimed point,
// SetTarget(point, point − arrow position). With no hit during the hold it flies to the last
// point.
#include "weapons/DrawnLauncher.h"
#include "weapons/projectiles/DamagingProjectile.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class ArrowThrowController : public DrawnLauncher<ArrowThrowController, Components::DamagingProjectile> {
  SMK_CLASS(ArrowThrowController, ControllerBase)
 public:
  engine::Ref<engine::Transform> playerArm;
  engine::Ref<engine::Transform> projectileSpawningPos;
  engine::Ref<engine::Transform> rotationalPivot;
  engine::Ref<Components::DamagingProjectile> damagingPrefab;  // a template
  engine::Ref<engine::AnimationPlayer> bowAnimator;
  engine::Ref<Components::DamagingProjectile> _curProjectile;
  engine::Quat _startRotOfPivot;

 private:
  friend DrawnLauncher;
  const Components::DamagingProjectile* ProjectileTemplate() const { return damagingPrefab.get(); }
  static void Launch(Components::DamagingProjectile* arrow, engine::Vec3 point);
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
