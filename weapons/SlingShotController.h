#pragma once
// The slingshot (PunchType Slingshot): loaded, drawn and released as DrawnLauncher.h tells. The
// marble is a copy of marblePrefab; at release it is shot straight at the aimed point (at its
// own speed): ForceInTheDirectionOf the unit vector from the marble to that point, or of the
// zero vector when the point is within 0.00001 of the marble.
#include "weapons/DrawnLauncher.h"
#include "weapons/projectiles/CanonProjectile.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class SlingShotController : public DrawnLauncher<SlingShotController, Components::CanonProjectile> {
  SMK_CLASS(SlingShotController, ControllerBase)
 public:
  engine::Ref<engine::Transform> playerArm;
  engine::Ref<engine::Transform> projectileSpawningPos;
  engine::Ref<engine::Transform> rotationalPivot;
  engine::Ref<Components::CanonProjectile> marblePrefab;  // a template
  engine::Ref<engine::AnimationPlayer> bowAnimator;
  engine::Ref<Components::CanonProjectile> _curProjectile;
  engine::Quat _startRotOfPivot;

 private:
  friend DrawnLauncher;
  const Components::CanonProjectile* ProjectileTemplate() const { return marblePrefab.get(); }
  static void Launch(Components::CanonProjectile* marble, engine::Vec3 point);
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
