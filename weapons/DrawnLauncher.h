#pragma once
// What the bow and the slingshot do alike: a projectile (a copy of the weapon's template) is
// loaded at start and 0.1 s after every release.
//
//   press    "Charge" on bowAnimator, "ArrowCharge", the hint hand goes, the arm's tweens stop,
//            the aim marker shows
//   held     every frame the pivot turns towards the aimed point and, while a projectile is
//            loaded, a ray from the camera through the finger (no banner floor) finds the
//            point it will be launched at
//   release  "SlingShot", "Shoot", the pivot back to rest, PunchHitEvent; a loaded projectile
//            is detached (scale 1) and the weapon launches it at that point; a reload follows
//            0.1 s later (real time) either way, and the aim marker hides.
// A reload that finds a projectile already loaded (two releases within 0.1 s) keeps that one
// rather than leaving a second one stuck in the weapon.
//
// The fields stay in each weapon, in its own order and under its own names (scenes set them by
// name through each class's member table); this base reaches them through the Weapon
// parameter. Each class's member table still names ControllerBase as its base.
//
// Weapon provides playerArm, projectileSpawningPos, rotationalPivot, bowAnimator, _curProjectile
// and _startRotOfPivot, and, for this base, ProjectileTemplate() and Launch(projectile, point).
#include "core/AudioManager.h"
#include "core/ControllerBase.h"
#include "core/GameEvents.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/platform/Input.h"
#include "engine/tweens/Tweens.h"
#include "weapons/ProjectileLoading.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

template <class Weapon, class Projectile>
class DrawnLauncher : public ControllerBase {
 public:
  static constexpr float ReloadDelay = 0.1f;
  static inline const int Charge = engine::AnimationPlayer::StringToHash("Charge");
  static inline const int Shoot = engine::AnimationPlayer::StringToHash("Shoot");

  void OnFirstFrame() override;
  void HoldInput() override;
  void ReleaseInput() override;
  void HandleTheAimTarget() override;

 private:
  void RaycastForHitting();
  void LoadProjectile();
  Weapon& weapon() { return static_cast<Weapon&>(*this); }
};

template <class Weapon, class Projectile>
void DrawnLauncher<Weapon, Projectile>::OnFirstFrame() {
  ControllerBase::OnFirstFrame();
  LoadProjectile();
  Weapon& w = weapon();
  if (engine::Transform* pivot = w.rotationalPivot.get()) w._startRotOfPivot = pivot->localRotation();
}

template <class Weapon, class Projectile>
void DrawnLauncher<Weapon, Projectile>::LoadProjectile() {
  Weapon& w = weapon();
  if (w._curProjectile) return;
  w._curProjectile = Helpers::ProjectileLoading::Load(w.ProjectileTemplate(), w.projectileSpawningPos.get());
}

template <class Weapon, class Projectile>
void DrawnLauncher<Weapon, Projectile>::HoldInput() {
  Weapon& w = weapon();
  if (engine::AnimationPlayer* anim = w.bowAnimator.get()) anim->SetTrigger(Charge);
  if (Managers::AudioManager* audio = AudioManager.get()) audio->PlaySound("ArrowCharge");
  if (engine::SceneObject* hand = handIcon.get()) hand->SetActive(false);
  if (engine::Transform* arm = w.playerArm.get()) engine::Tweens::Kill(arm);
  if (engine::Transform* marker = target.get()) marker->sceneObject()->SetActive(true);
  IsMouseDown = true;
}

template <class Weapon, class Projectile>
void DrawnLauncher<Weapon, Projectile>::HandleTheAimTarget() {
  if (!IsMouseDown || !mainCam) return;
  RaycastForAiming(DefaultBannerHeight);
  RaycastForHitting();
}

template <class Weapon, class Projectile>
void DrawnLauncher<Weapon, Projectile>::RaycastForHitting() {
  if (!weapon()._curProjectile) return;
  const engine::Ray ray = mainCam->ScreenPointToRay(engine::Input::mousePosition());
  engine::Physics::Raycast(ray, RayLength, static_cast<uint32_t>(hittingLayer), HittingData);
}

template <class Weapon, class Projectile>
void DrawnLauncher<Weapon, Projectile>::ReleaseInput() {
  Weapon& w = weapon();
  if (Managers::AudioManager* audio = AudioManager.get()) audio->PlaySound("SlingShot");
  if (engine::AnimationPlayer* anim = w.bowAnimator.get()) anim->SetTrigger(Shoot);
  if (engine::Transform* pivot = w.rotationalPivot.get()) pivot->SetLocalRotation(w._startRotOfPivot);
  IsMouseDown = false;
  Managers::GameEvents::PunchHitEvent.Send();

  if (Projectile* loaded = w._curProjectile.get()) {
    w._curProjectile = nullptr;
    Helpers::ProjectileLoading::Detach(loaded, true);
    w.Launch(loaded, HittingData.point);
  }
  engine::Ref<Weapon> self(&w);
  engine::Tweens::DelayedCall(
      ReloadDelay,
      [self] {
        if (Weapon* c = self.get()) c->LoadProjectile();
      },
      true)
      .SetTarget(this);
  if (engine::Transform* marker = target.get()) marker->sceneObject()->SetActive(false);
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
