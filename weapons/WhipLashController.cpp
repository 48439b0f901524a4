/*
 * Gives the shared drag cycle its whip: a straight two-point line, a coiled visual that shows
 * whenever no touch is on, and one particle burst per touch. Both ways out of a touch, OnLifted
 * with Fling and OnDropped, must clear _playedVfx, bring the coil back and turn the pivots to
 * rest.
 */
#include "weapons/WhipLashController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

using Interfaces::IAttachable;
using Interfaces::RopeType;

void WhipLashController::OnFirstFrame() {
  // PlaceLine writes points 0 and 1, so the line needs exactly these two.
  if (engine::LineRenderer* line = webLine.get()) {
    if (line->positionCount() != 2) line->SetPositionCount(2);
  }
  ShowLine(false);
  // Whatever rotation the pivot has now becomes the rest pose that TurnBackToRest returns to.
  if (engine::Transform* pivot = rotationalPivot.get()) _startRotOfPivot = pivot->localRotation();
  ControllerBase::OnFirstFrame();
  ShowFolded(true);
}

void WhipLashController::ShowLine(bool show) {
  if (engine::LineRenderer* line = webLine.get()) line->SetEnabled(show);
}

void WhipLashController::ShowFolded(bool show) {
  if (engine::SceneObject* folded = whipFoldedVisual.get()) folded->SetActive(show);
}

void WhipLashController::TurnBackToRest() {
  if (engine::Transform* pivot = rotationalPivot.get()) engine::Tweens::LocalRotate(pivot, _startRotOfPivot, ReturnSeconds);
  if (engine::Transform* looking = lookingPivot.get()) engine::Tweens::Rotate(looking, PivotRotation, ReturnSeconds);
}

void WhipLashController::HoldInput() {
  ShowFolded(false);
  PlaySound("WhipLash");
  if (engine::SceneObject* hand = handIcon.get()) hand->SetActive(false);
  StartHold();
}

void WhipLashController::RaycastForAiming(float bannerHeight) { ControllerBase::RaycastForAiming(bannerHeight); }

void WhipLashController::PlaceLine(const engine::Vec3& end) {
  if (engine::LineRenderer* line = webLine.get()) {
    if (engine::Transform* from = webThrowPos.get()) line->SetPosition(0, from->position());
    line->SetPosition(1, end);
  }
}

void WhipLashController::OnRayHit() {
  // The grab ray can meet something in many frames of one touch; only the first gets the
  // particles.
  if (_playedVfx) return;
  _playedVfx = true;
  if (engine::ParticleSystem* fx = whipParticles.get()) {
    fx->transform()->SetPosition(HittingData.point);
    fx->transform()->SetRotation(engine::Quat::LookRotation(HittingData.normal, engine::Vec3::Up()));
    fx->Play();
  }
}

void WhipLashController::OnSeized(IAttachable& seized) { seized.ShowTheAttachedRope(true, RopeType::WhipRope); }

void WhipLashController::OnLifted() {
  _playedVfx = false;
  ShowFolded(true);
}

void WhipLashController::Fling() {
  if (IAttachable* held = _heldBody.get()) held->ShowTheAttachedRope(false, RopeType::WhipRope);
  // Hiding the rope may have taken the body away: the fling asks for it again.
  RopeWeaponController::Fling();
  // Runs on an empty lift as well, so the whip turns back and cracks even when nothing was flung.
  TurnBackToRest();
  PlaySound("WhipCrack");
}

void WhipLashController::OnDropped(bool levelComplete) {
  _playedVfx = false;
  if (levelComplete) {
    // Drop has already disconnected the body. Clearing the reference makes the next AddSpring
    // build a new dragger: after number 1 comes number 2.
    if (engine::SpringJoint* joint = _mSpringJoint.get()) engine::World::Get().Destroy(joint->sceneObject());
    _mSpringJoint = nullptr;
  }
  // Drop leaves the line showing, so it is hidden here.
  ShowLine(false);
  TurnBackToRest();
  ShowFolded(true);
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers

using Torvik::Smackaroo::Scripts::Systems::Controllers::WhipLashController;
SMK_REGISTER(WhipLashController, "Torvik.Smackaroo.Scripts.Systems.Controllers.WhipLashController") {
  SMK_FIELD(webThrowPos);
  SMK_FIELD(whipFoldedVisual);
  SMK_FIELD(rotationalPivot);
  SMK_FIELD(webLine);
  SMK_FIELD(whipParticles);
  SMK_FIELD(_playedVfx);
}
