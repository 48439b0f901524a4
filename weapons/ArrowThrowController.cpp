#include "weapons/ArrowThrowController.h"

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "engine/platform/Input.h"
#include "engine/tweens/Tweens.h"
#include "weapons/ProjectileLoading.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

using Helpers::ProjectileLoading;
using Managers::GameEvents;

void ArrowThrowController::OnFirstFrame() {
  ControllerBase::OnFirstFrame();
  LoadProjectile();
  if (engine::Transform* pivot = rotationalPivot.get()) _startRotOfPivot = pivot->localRotation();
}

void ArrowThrowController::LoadProjectile() {
  if (_curProjectile) return;
  _curProjectile = ProjectileLoading::Load(damagingPrefab.get(), projectileSpawningPos.get());
}

void ArrowThrowController::HoldInput() {
  if (engine::AnimationPlayer* anim = bowAnimator.get()) anim->SetTrigger(Charge);
  if (Managers::AudioManager* audio = AudioManager.get()) audio->PlaySound("ArrowCharge");
  if (engine::SceneObject* hand = handIcon.get()) hand->SetActive(false);
  if (engine::Transform* arm = playerArm.get()) engine::Tweens::Kill(arm);
  if (engine::Transform* marker = target.get()) marker->sceneObject()->SetActive(true);
  IsMouseDown = true;
}

void ArrowThrowController::HandleTheAimTarget() {
  if (!IsMouseDown || !mainCam) return;
  RaycastForAiming(DefaultBannerHeight);
  RaycastForHitting();
}

void ArrowThrowController::RaycastForHitting() {
  if (!_curProjectile) return;
  const engine::Ray ray = mainCam->ScreenPointToRay(engine::Input::mousePosition());
  engine::Physics::Raycast(ray, RayLength, static_cast<uint32_t>(hittingLayer), HittingData);
}

void ArrowThrowController::ReleaseInput() {
  if (Managers::AudioManager* audio = AudioManager.get()) audio->PlaySound("SlingShot");
  if (engine::AnimationPlayer* anim = bowAnimator.get()) anim->SetTrigger(Shoot);
  if (engine::Transform* pivot = rotationalPivot.get()) pivot->SetLocalRotation(_startRotOfPivot);
  IsMouseDown = false;
  GameEvents::PunchHitEvent.Send();

  if (Components::DamagingProjectile* arrow = _curProjectile.get()) {
    _curProjectile = nullptr;
    ProjectileLoading::Detach(arrow, true);
    const engine::Vec3 point = HittingData.point;
    arrow->SetTarget(point, point - arrow->transform()->position());
  }
  engine::Ref<ArrowThrowController> self(this);
  engine::Tweens::DelayedCall(
      ReloadDelay,
      [self] {
        if (ArrowThrowController* c = self.get()) c->LoadProjectile();
      },
      true)
      .SetTarget(this);
  if (engine::Transform* marker = target.get()) marker->sceneObject()->SetActive(false);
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
