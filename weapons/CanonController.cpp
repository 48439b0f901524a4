/*
 * Charges a shot while the touch is held and chooses the ball on release. The press starts a
 * growth tween whose completion sets _superCharged; the release stops that tween, reads the flag
 * to pick a template and then clears it. Aiming runs in the frames between, gated by IsMouseDown.
 */
#include "weapons/CanonController.h"

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "engine/tweens/Tweens.h"
#include "weapons/ProjectileLoading.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

using Helpers::ProjectileLoading;
using Managers::GameEvents;

void CanonController::OnFirstFrame() {
  if (engine::Transform* pivot = rotationalPivot.get()) _startRotOfPivot = pivot->localRotation();
  ControllerBase::OnFirstFrame();
}

void CanonController::HoldInput() {
  if (engine::SceneObject* hand = handIcon.get()) hand->SetActive(false);
  if (engine::Transform* arm = playerArm.get()) engine::Tweens::Kill(arm);
  // The charge hangs on this tween: without a weaponScalingPivot, no press sets _superCharged.
  if (engine::Transform* scaling = weaponScalingPivot.get()) {
    // Stops the shrink left from the last shot, which would otherwise work on the same scale as
    // the new growth.
    engine::Tweens::Kill(scaling);
    scaling->SetLocalScale(engine::Vec3::One());
    // The tween can outlast the controller, so the callback goes through a reference, which reads
    // as none once the controller is destroyed.
    engine::Ref<CanonController> self(this);
    engine::Tweens::Scale(scaling, firingScale, scalingDelay).SetEase(scalingInEase).OnComplete([self] {
      CanonController* c = self.get();
      if (!c) return;
      if (engine::ParticleSystem* glow = c->buffVfx.get()) glow->Play();
      c->_superCharged = true;
    });
  }
  if (engine::Transform* marker = target.get()) marker->sceneObject()->SetActive(true);
  IsMouseDown = true;
}

void CanonController::HandleTheAimTarget() {
  if (!IsMouseDown || !mainCam) return;
  RaycastForAiming(DefaultBannerHeight);
  RaycastForHitting();
}

void CanonController::ReleaseInput() {
  if (Managers::AudioManager* audio = AudioManager.get()) audio->PlaySound("CanonThrow");
  if (engine::ParticleSystem* glow = buffVfx.get()) glow->Stop();
  if (engine::ParticleSystem* flash = shootVfx.get()) flash->Play();
  if (engine::Transform* scaling = weaponScalingPivot.get()) {
    // Ends a growth still under way. With scalingDelay 1, a release after 0.6 s finds
    // _superCharged false and fires normalCanon.
    engine::Tweens::Kill(scaling);
    engine::Tweens::Scale(scaling, engine::Vec3::One(), ScaleOutSeconds).SetEase(scaleOutEase);
  }
  IsMouseDown = false;
  GameEvents::PunchHitEvent.Send();

  if (_superCharged) {
    // The ball is made at the moment of release, unlike the preloaded projectile of DrawnLauncher,
    // so there is no reload to wait for.
    _curPowerProjectile = ProjectileLoading::Load(superCanon.get(), projectileSpawningPos.get());
    if (Components::MultiCanonProjectile* shot = _curPowerProjectile.get()) {
      // DrawnLauncher passes true here to bring its projectile to scale 1; the cannon does not ask
      // for that.
      ProjectileLoading::Detach(shot, false);
      shot->ApplyForceToEachCanon();
    }
  } else {
    _curProjectile = ProjectileLoading::Load(normalCanon.get(), projectileSpawningPos.get());
    if (Components::CanonProjectile* ball = _curProjectile.get()) {
      ProjectileLoading::Detach(ball, false);
      ball->AddForceInTheForwardDirection();
    }
  }
  if (engine::Transform* marker = target.get()) marker->sceneObject()->SetActive(false);
  // Cleared only now because the choice of ball above reads it.
  _superCharged = false;
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers

using Torvik::Smackaroo::Scripts::Systems::Controllers::CanonController;
SMK_REGISTER(CanonController, "Torvik.Smackaroo.Scripts.Systems.Controllers.CanonController") {
  SMK_FIELD(playerArm);
  SMK_FIELD(projectileSpawningPos);
  SMK_FIELD(rotationalPivot);
  SMK_FIELD(weaponScalingPivot);
  SMK_FIELD(firingScale);
  SMK_FIELD(scalingDelay);
  SMK_FIELD(scalingInEase);
  SMK_FIELD(scaleOutEase);
  SMK_FIELD(shootVfx);
  SMK_FIELD(buffVfx);
  SMK_FIELD(normalCanon);
  SMK_FIELD(superCanon);
  SMK_FIELD(_superCharged);
  SMK_FIELD(_curProjectile);
  SMK_FIELD(_curPowerProjectile);
  SMK_FIELD(_startRotOfPivot);
}
