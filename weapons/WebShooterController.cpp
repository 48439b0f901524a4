/*
 * Gives the shared drag cycle its web look. HoldInput readies the marker, hand icon and arm and
 * then starts the hold; during the hold the base class calls back into PlaceLine and OnSeized, and
 * OnDropped or OnLifted follows at its end. The line is not drawn here: PlaceLine only feeds the
 * LineSmooth component, whose renderer ShowLine switches.
 */
#include "weapons/WebShooterController.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

void WebShooterController::OnFirstFrame() {
  // Stored before any press, because HoldInput puts the arm back to this position.
  if (engine::Transform* arm = playerArm.get()) _startPosOfArm = arm->localPosition();
  ShowLine(false);
  ControllerBase::OnFirstFrame();
}

void WebShooterController::ShowLine(bool show) {
  Components::LineSmooth* line = lineCurve.get();
  if (!line) return;
  if (engine::LineRenderer* renderer = line->lineRenderer.get()) renderer->SetEnabled(show);
}

void WebShooterController::Animate(int trigger) {
  if (engine::AnimationPlayer* anim = punchAnim.get()) anim->SetTrigger(trigger);
}

void WebShooterController::HoldInput() {
  engine::Transform* marker = target.get();
  // The previous press shrank the marker to 0.3, so it starts again from full size.
  if (marker) marker->SetLocalScale({1, 1, 1});
  Animate(Shoot);
  PlaySound("WebThrow");
  if (engine::SceneObject* hand = handIcon.get()) hand->SetActive(false);
  if (engine::Transform* arm = playerArm.get()) {
    // A tween still moving the arm would overwrite the rest position set next.
    engine::Tweens::Kill(arm);
    arm->SetLocalPosition(_startPosOfArm);
  }
  // Ends a shrink left over from a quick earlier press; placed after the new Scale, it would end
  // that one too.
  if (marker) engine::Tweens::Kill(marker);
  StartHold();
  if (marker) engine::Tweens::Scale(marker, 0.3f, 0.2f);
}

void WebShooterController::PlaceLine(const engine::Vec3& end) {
  if (Components::LineSmooth* line = lineCurve.get()) {
    line->whipTip = end;
    line->curCurveAmountXTemp = engine::Input::GetAxis("Mouse X");
    line->curCurveAmountYTemp = engine::Input::GetAxis("Mouse Y");
  }
}

void WebShooterController::OnSeized(Interfaces::IAttachable& seized) {
  seized.ShowTheAttachedRope(true, Interfaces::RopeType::SpiderWeb);
}

void WebShooterController::OnDropped(bool levelComplete) {
  // At LevelComplete the arm's animation is left as it is.
  if (!levelComplete) Animate(Idle);
  ShowLine(false);
}

// Hides the base reset instead of overriding it, as that one is not virtual: a call through a
// RopeWeaponController does not set Idle.
void WebShooterController::ResetTheWeb() {
  RopeWeaponController::ResetTheWeb();
  Animate(Idle);
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers

using Torvik::Smackaroo::Scripts::Systems::Controllers::WebShooterController;
SMK_REGISTER(WebShooterController, "Torvik.Smackaroo.Scripts.Systems.Controllers.WebShooterController") {
  SMK_FIELD(playerArm);
  SMK_FIELD(webThrowPos);
  SMK_FIELD(punchAnim);
  SMK_FIELD(lineCurve);
}
