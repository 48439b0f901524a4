#include "core/PunchController.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "engine/physics/Physics.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

using Managers::GameEvents;

namespace {
// A curve without keys would hold the arm at its start value; such a tween runs unshaped.
engine::TweenHandle& Shape(engine::TweenHandle& tween, const engine::AnimationCurve& curve) {
  if (!curve.empty()) tween.SetEase(curve);
  return tween;
}
}  // namespace

void PunchController::OnFirstFrame() {
  if (engine::Transform* arm = playerArm.get()) {
    _startingScale = arm->localScale().z;
    _startPosOfArm = arm->localPosition();
  }
  if (engine::Transform* pivot = rotationalPivot.get()) _startRotOfPivot = pivot->localRotation();
  ControllerBase::OnFirstFrame();
}

void PunchController::OnFixedStep() {
  // Component steps run before the physics step: the physics step after this one sees the end
  // of the extension; the frame step after it switches the collider off.
  if (_disarmIn > 0) _disarmIn = 0;
}

void PunchController::HoldInput() {
  if (engine::SceneObject* hand = handIcon.get()) hand->SetActive(false);
  if (engine::Transform* arm = playerArm.get()) {
    engine::Tweens::Kill(arm);
    arm->SetLocalScale({1, 1, _startingScale});
    arm->SetLocalPosition(_startPosOfArm);
  }
  // A punch cut short never reached the end of its extension, where the collider goes off;
  // it must not stay armed while the player aims the next one.
  if (engine::Collider* col = damageCol.get()) col->SetEnabled(false);
  _disarmIn = -1;
  if (engine::Transform* marker = target.get()) marker->sceneObject()->SetActive(true);
  _hitDuringHold = false;
  _aimed = false;
  IsMouseDown = true;
}

void PunchController::HandleTheAimTarget() {
  if (_disarmIn == 0) {
    _disarmIn = -1;
    if (engine::Collider* col = damageCol.get()) col->SetEnabled(false);
  }
  if (!IsMouseDown) return;
  if (engine::Transform* pivot = rotationalPivot.get()) {
    const float r1 = engine::Random::value();
    const float r2 = engine::Random::value();
    pivot->SetLocalEulerAngles({r1 * rotationalPower - 0.1f, 0, r2 * rotationalPower - 0.1f});
  }
  if (!mainCam) return;
  RaycastForAiming(DefaultBannerHeight);
  if (CastHittingRay()) _hitDuringHold = true;
  // where the finger points now, as the aiming ray sees it (RaycastForAiming keeps no word of a miss)
  engine::Vec3 screen = engine::Input::mousePosition();
  screen.y = std::max(screen.y, DefaultBannerHeight);
  engine::RaycastHit aimed;
  _aimed = CastToPart(mainCam->ScreenPointToRay(screen), RayLength, static_cast<uint32_t>(aimingLayer), aimed);
  if (_aimed) _aimedPoint = aimed.point;
}

void PunchController::ReleaseInput() {
  if (Managers::AudioManager* audio = AudioManager.get()) audio->PlaySound("Punch");
  engine::Collider* col = damageCol.get();
  if (col) col->SetEnabled(true);
  IsMouseDown = false;
  if (engine::Transform* pivot = rotationalPivot.get()) pivot->SetLocalRotation(_startRotOfPivot);

  engine::Transform* arm = playerArm.get();
  float distance = MissReach;
  if (arm && _hitDuringHold) distance = (HittingData.point - arm->position()).Length();
  if (arm && _aimed) distance = std::max(distance, (_aimedPoint - arm->position()).Length());

  GameEvents::PunchHitEvent.Send();

  // The event's handlers may have taken the arm away.
  arm = playerArm.get();
  if (arm) {
    engine::Ref<engine::Transform> armRef = arm;
    engine::Ref<PunchController> self(this);
    const float rest = _startingScale;
    const float back = returningDelay;
    const engine::AnimationCurve backCurve = scaleBackCurve;
    _disarmIn = -1;
    engine::TweenHandle out = engine::Tweens::ScaleZ(arm, distance + distanceOffset, punchingDelay);
    Shape(out, scaleFrontCurve).OnComplete([armRef, self, rest, back, backCurve] {
      if (PunchController* p = self.get()) p->_disarmIn = 1;
      engine::Transform* a = armRef.get();
      if (!a) return;
      engine::TweenHandle in = engine::Tweens::ScaleZ(a, rest, back);
      Shape(in, backCurve);
    });
  }
  if (engine::Transform* marker = target.get()) marker->sceneObject()->SetActive(false);
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers

using Torvik::Smackaroo::Scripts::Systems::Controllers::PunchController;
SMK_REGISTER(PunchController, "Torvik.Smackaroo.Scripts.Systems.Controllers.PunchController") {
  SMK_FIELD(playerArm);
  SMK_FIELD(rotationalPivot);
  SMK_FIELD(punchingDelay);
  SMK_FIELD(returningDelay);
  SMK_FIELD(rotationalPower);
  SMK_FIELD(scaleFrontCurve);
  SMK_FIELD(scaleBackCurve);
  SMK_FIELD(_startingScale);
  SMK_FIELD(_startRotOfPivot);
  SMK_FIELD(_startPosOfArm);
}
