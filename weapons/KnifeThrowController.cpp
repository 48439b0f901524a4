/*
 * Splits a throw into two steps: the release locks the hand and starts the animation, and
 * ThrowThisKnife later launches the knife and unlocks the hand. _canThrow is false in between, so
 * a press or release then starts nothing. The aim recorded while the finger is down outlives the
 * release and is resolved again at the moment of the throw.
 */
#include "weapons/KnifeThrowController.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "engine/platform/Input.h"
#include "engine/tweens/Tweens.h"
#include "weapons/ProjectileLoading.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

using engine::Vec3;
using Helpers::ProjectileLoading;
using Managers::GameEvents;

void KnifeThrowController::OnFirstFrame() {
  ControllerBase::OnFirstFrame();
  _canThrow = true;
  LoadProjectile();
}

void KnifeThrowController::LoadProjectile() {
  _curProjectile = ProjectileLoading::Load(damagingPrefab.get(), projectileSpawningPos.get());
}

void KnifeThrowController::HoldInput() {
  if (!_canThrow) return;
  if (engine::SceneObject* hand = handIcon.get()) hand->SetActive(false);
  if (engine::Transform* arm = playerArm.get()) engine::Tweens::Kill(arm);
  if (engine::Transform* marker = target.get()) marker->sceneObject()->SetActive(true);
  IsMouseDown = true;
  // The hand is normally filled at start and after each throw; this covers a knife that has gone
  // since or was not loaded.
  if (!_curProjectile) LoadProjectile();
}

void KnifeThrowController::HandleTheAimTarget() {
  if (!IsMouseDown || !mainCam) return;
  RaycastForAiming(DefaultBannerHeight);
  RaycastForHitting();
}

void KnifeThrowController::RaycastForHitting() {
  Vec3 screen = engine::Input::mousePosition();
  screen.y = std::max(screen.y, DefaultBannerHeight);
  // Cast into a local, so that a miss leaves HittingData untouched as well as the aim point.
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(mainCam->ScreenPointToRay(screen), RayLength, static_cast<uint32_t>(hittingLayer), hit))
    return;
  HittingData = hit;
  _aimAnchor = hit.transform;
  _aimWorldPoint = hit.point;
  engine::Transform* anchor = _aimAnchor.get();
  // For an unrotated, unscaled anchor at x 5, a hit at x 6 is stored as 1; once the anchor is at
  // 7, it reads back as 8.
  _aimLocalPoint = anchor ? anchor->InverseTransformPoint(hit.point) : hit.point;
  _hasAimPoint = true;
}

void KnifeThrowController::ReleaseInput() {
  // Cleared before the early return, so aiming stops even when no throw can start.
  IsMouseDown = false;
  if (!_canThrow) return;
  _canThrow = false;
  if (engine::Transform* marker = target.get()) marker->sceneObject()->SetActive(false);
  if (Managers::AudioManager* audio = AudioManager.get()) audio->PlaySound("KnifeThrow");
  if (engine::AnimationPlayer* anim = knifeThrowAnimator.get()) anim->SetTrigger(Throw);
  GameEvents::PunchHitEvent.Send();
}

Vec3 KnifeThrowController::CurrentAimPoint() const {
  if (engine::Transform* anchor = _aimAnchor.get()) return anchor->TransformPoint(_aimLocalPoint);
  // Reached when the anchor is gone or the hit had none: the point stays where the ray met it.
  return _aimWorldPoint;
}

bool KnifeThrowController::TryResolveTarget(engine::RaycastHit& hit) const {
  engine::Camera* cam = mainCam.get();
  if (!_hasAimPoint || !cam) return false;
  const Vec3 from = cam->transform()->position();
  const Vec3 way = CurrentAimPoint() - from;
  // Closer than 0.01 units there is no usable direction to normalize.
  if (way.SqrLength() < 0.0001f) return false;
  // The ray runs on past the aim point up to RayLength, so it can hit something nearer or farther
  // than what was aimed at.
  return engine::Physics::Raycast(from, way.Normalized(), hit, RayLength, static_cast<uint32_t>(hittingLayer));
}

// Tries the aim point as seen from the given position, then the forward axis of hittingRayPoint,
// then the controller's own, so there is a direction even if nothing was ever hit.
Vec3 KnifeThrowController::GetThrowDirection(Vec3 from) const {
  if (_hasAimPoint) {
    const Vec3 way = CurrentAimPoint() - from;
    if (way.SqrLength() > 0.0001f) return way.Normalized();
  }
  if (engine::Transform* ray = hittingRayPoint.get()) return ray->forward();
  return transform()->forward();
}

void KnifeThrowController::ThrowThisKnife() {
  Components::KnifeProjectile* knife = _curProjectile.get();
  _canThrow = true;
  _curProjectile = nullptr;
  if (knife) {
    ProjectileLoading::Detach(knife, true);
    engine::RaycastHit hit;
    if (TryResolveTarget(hit))
      knife->ThrowAtTarget(hit.point, hit.collider.get(), hit.normal);
    else
      knife->ThrowWithoutTarget(GetThrowDirection(knife->transform()->position()), NoTargetDistance);
  }
  if (engine::Transform* pivot = lookingPivot.get()) engine::Tweens::Rotate(pivot, PivotRotation, 0.2f);
  // Forgotten only after the lookups above have read it; if it were kept, a quick tap that hits
  // nothing would throw at the previous target.
  _hasAimPoint = false;
  _aimAnchor = nullptr;
  LoadProjectile();
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers

using Torvik::Smackaroo::Scripts::Systems::Controllers::KnifeThrowController;
SMK_REGISTER(KnifeThrowController, "Torvik.Smackaroo.Scripts.Systems.Controllers.KnifeThrowController") {
  SMK_FIELD(playerArm);
  SMK_FIELD(projectileSpawningPos);
  SMK_FIELD(damagingPrefab);
  SMK_FIELD(knifeThrowAnimator);
  SMK_FIELD(_curProjectile);
  SMK_FIELD(_canThrow);
  SMK_FIELD(_aimAnchor);
  SMK_FIELD(_aimLocalPoint);
  SMK_FIELD(_aimWorldPoint);
  SMK_FIELD(_hasAimPoint);
  SMK_METHOD(ThrowThisKnife);
}
