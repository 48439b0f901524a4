/*
 * Gives the bow its release step. The second argument is the unnormalized offset from arrow to
 * target: an arrow at (0, 1, 0) aimed at (0, 3, 8) gets (0, 2, 8).
 */
#include "weapons/ArrowThrowController.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

void ArrowThrowController::Launch(Components::DamagingProjectile* arrow, engine::Vec3 point) {
  arrow->SetTarget(point, point - arrow->transform()->position());
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers

using Torvik::Smackaroo::Scripts::Systems::Controllers::ArrowThrowController;
SMK_REGISTER(ArrowThrowController, "Torvik.Smackaroo.Scripts.Systems.Controllers.ArrowThrowController") {
  SMK_FIELD(playerArm);
  SMK_FIELD(projectileSpawningPos);
  SMK_FIELD(rotationalPivot);
  SMK_FIELD(damagingPrefab);
  SMK_FIELD(bowAnimator);
  SMK_FIELD(_curProjectile);
  SMK_FIELD(_startRotOfPivot);
}
