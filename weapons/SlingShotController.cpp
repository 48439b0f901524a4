/*
 * Supplies the slingshot's own part of the DrawnLauncher cycle, the shot itself, and lists the
 * fields that scenes and templates set by name.
 */
#include "weapons/SlingShotController.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

void SlingShotController::Launch(Components::CanonProjectile* marble, engine::Vec3 point) {
  // The length is tested before normalizing because a zero vector has no direction: a way of (0,
  // 0, 2) gives (0, 0, 1).
  const engine::Vec3 way = point - marble->transform()->position();
  marble->ForceInTheDirectionOf(way.Length() > 0.00001f ? way.Normalized() : engine::Vec3::Zero());
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers

using Torvik::Smackaroo::Scripts::Systems::Controllers::SlingShotController;
SMK_REGISTER(SlingShotController, "Torvik.Smackaroo.Scripts.Systems.Controllers.SlingShotController") {
  SMK_FIELD(playerArm);
  SMK_FIELD(projectileSpawningPos);
  SMK_FIELD(rotationalPivot);
  SMK_FIELD(marblePrefab);
  SMK_FIELD(bowAnimator);
  SMK_FIELD(_curProjectile);
  SMK_FIELD(_startRotOfPivot);
}
