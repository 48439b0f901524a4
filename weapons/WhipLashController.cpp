#include "weapons/WhipLashController.h"

#include <string>

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "damage/NodeCapabilities.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

using Enums::GameState;
using Helpers::NodeCapabilities;
using Interfaces::IAttachable;
using Interfaces::RopeType;
using Managers::GameEvents;

void WhipLashController::OnEnabled() {
  GameEvents::GameActionEvent.Listen(this, &WhipLashController::OnGameAction);
  GameEvents::InterCollisionEvent.Listen(this, &WhipLashController::OnInterCollision);
}

void WhipLashController::OnDisabled() {
  GameEvents::GameActionEvent.Remove(this, &WhipLashController::OnGameAction);
  GameEvents::InterCollisionEvent.Remove(this, &WhipLashController::OnInterCollision);
}

void WhipLashController::OnFirstFrame() {
  if (engine::LineRenderer* line = webLine.get()) {
    if (line->positionCount() != 2) line->SetPositionCount(2);
  }
  ShowWebLine(false);
  if (engine::Transform* pivot = rotationalPivot.get()) _startRotOfPivot = pivot->localRotation();
  ControllerBase::OnFirstFrame();
  ShowFolded(true);
}

void WhipLashController::ShowWebLine(bool show) {
  if (engine::LineRenderer* line = webLine.get()) line->SetEnabled(show);
}

void WhipLashController::ShowFolded(bool show) {
  if (engine::SceneObject* folded = whipFoldedVisual.get()) folded->SetActive(show);
}

void WhipLashController::PlaySound(const char* name) {
  if (Managers::AudioManager* audio = AudioManager.get()) audio->PlaySound(name);
}

void WhipLashController::HideMarker() {
  if (engine::Transform* marker = target.get()) marker->sceneObject()->SetActive(false);
}

void WhipLashController::Disconnect() {
  if (engine::SpringJoint* joint = _mSpringJoint.get()) joint->SetConnectedBody(nullptr);
}

void WhipLashController::TurnBackToRest() {
  if (engine::Transform* pivot = rotationalPivot.get()) engine::Tweens::LocalRotate(pivot, _startRotOfPivot, ReturnSeconds);
  if (engine::Transform* looking = lookingPivot.get()) engine::Tweens::Rotate(looking, PivotRotation, ReturnSeconds);
}

void WhipLashController::HoldInput() {
  ShowFolded(false);
  PlaySound("WhipLash");
  if (engine::SceneObject* hand = handIcon.get()) hand->SetActive(false);
  if (engine::Transform* marker = target.get()) marker->sceneObject()->SetActive(true);
  IsMouseDown = true;
  ShowWebLine(true);
}

void WhipLashController::RaycastForAiming(float bannerHeight) { ControllerBase::RaycastForAiming(bannerHeight); }

void WhipLashController::HandleTheAimTarget() {
  if (!IsMouseDown) return;
  if (!mainCam) return;
  if (_heldRb)
    RaycastToHeldItem();
  else
    RaycastForAiming(AimFloor);
  RaycastForHitting();
  if (engine::LineRenderer* line = webLine.get()) {
    if (engine::Transform* from = webThrowPos.get()) line->SetPosition(0, from->position());
    engine::RigidBody* held = _heldRb.get();
    line->SetPosition(1, held ? held->transform()->position() : HittingData.point);
  }
}

void WhipLashController::RaycastToHeldItem() {
  const engine::Vec3 screen = engine::Input::mousePosition();
  if (engine::Transform* marker = target.get()) marker->SetPosition({screen.x, screen.y, marker->position().z});
  engine::RigidBody* held = _heldRb.get();
  if (engine::Transform* pivot = lookingPivot.get(); pivot && held)
    pivot->LookAt(held->transform()->position(), engine::Vec3::Up());
}

void WhipLashController::RaycastForHitting() {
  if (_heldBody || _heldRb) return;
  engine::Camera* cam = mainCam.get();
  if (!cam) return;
  const engine::Ray ray = cam->ScreenPointToRay(engine::Input::mousePosition());
  if (!engine::Physics::Raycast(ray, RayLength, static_cast<uint32_t>(hittingLayer), HittingData)) return;
  if (!_playedVfx) {
    _playedVfx = true;
    if (engine::ParticleSystem* fx = whipParticles.get()) {
      fx->transform()->SetPosition(HittingData.point);
      fx->transform()->SetRotation(engine::Quat::LookRotation(HittingData.normal, engine::Vec3::Up()));
      fx->Play();
    }
  }
  engine::Collider* col = HittingData.collider.get();
  if (!col) return;
  NodeCapabilities caps = NodeCapabilities::Of(col->sceneObject());
  if (Interfaces::IAction* action = caps.action()) {
    action->DoAction();
    _actionPerformed = true;
    return;
  }
  if (_actionPerformed) return;
  if (IAttachable* attachable = caps.attachable()) {
    _heldRb = attachable->Attach();
    if (_heldRb) {
      _heldBody = attachable;
      attachable->ShowTheAttachedRope(true, RopeType::WhipRope);
      if (engine::RigidBody* body = _heldRb.get()) AddSpring(body->transform());
    } else {
      _heldBody = nullptr;
    }
  } else {
    _heldBody = nullptr;
    _heldRb = nullptr;
  }
  if (Interfaces::IBreakable* breakable = caps.breakable()) breakable->Break();
}

void WhipLashController::AddSpring(engine::Transform* hit) {
  if (!hit) return;
  if (!_mSpringJoint) {
    engine::SceneObject* dragger =
        engine::SceneObject::Create("Rigidbody dragger-" + std::to_string(_mSpringCount), transform());
    dragger->transform()->SetLocalPosition({0, 0, 0});
    engine::RigidBody* body = dragger->AddComponent<engine::RigidBody>();
    body->SetKinematic(true);
    _mSpringJoint = dragger->AddComponent<engine::SpringJoint>();
    ++_mSpringCount;
  }
  engine::SpringJoint* joint = _mSpringJoint.get();
  joint->transform()->SetPosition(hit->position());
  joint->SetAnchor({0, 0, 0});
  joint->SetSpring(springAmount);
  joint->SetDamper(dampingAmount);
  joint->SetMaxDistance(maxDistance);
  joint->SetConnectedBody(hit->GetComponent<engine::RigidBody>());
  // One drag at a time: a routine left from an earlier grab must not steer this one.
  engine::StopRoutine(_dragRoutine);
  _dragRoutine = engine::StartRoutine(this, DragObject(hit));
}

engine::Routine WhipLashController::DragObject(engine::Ref<engine::Transform> hitTransform) {
  engine::SpringJoint* first = _mSpringJoint.get();
  engine::RigidBody* connected = first ? first->connectedBody.get() : nullptr;
  if (!first || !hitTransform || !connected) co_return;
  connected->SetAngularDrag(5);
  const float zPos = hitTransform->position().z;
  while (true) {
    engine::Transform* t = hitTransform.get();
    engine::SpringJoint* joint = _mSpringJoint.get();
    if (!engine::Input::GetMouseButton(0) || !t || !joint) co_return;
    if (engine::Camera* cam = mainCam.get()) {
      const engine::Ray ray = cam->ScreenPointToRay(engine::Input::mousePosition());
      const float distance = (t->position() - cam->transform()->position()).Length();
      const engine::Vec3 p = ray.GetPoint(distance);
      joint->transform()->SetPosition({p.x, p.y, zPos});
    }
    co_await engine::NextFrame();
  }
}

void WhipLashController::ReleaseInput() {
  if (engine::RigidBody* held = _heldRb.get()) {
    if (engine::ParticleSystem* vfx = throwVfx.get()) {
      vfx->transform()->SetPosition(held->transform()->position());
      vfx->Play();
    }
  }
  _actionPerformed = false;
  _playedVfx = false;
  ShowFolded(true);
  if (IAttachable* held = _heldBody.get()) {
    held->ShowTheAttachedRope(false, RopeType::WhipRope);
    if (IAttachable* still = _heldBody.get()) still->Release(transform()->forward() * FlingForce, RopeType::WhipRope);
  }
  TurnBackToRest();
  _heldBody = nullptr;
  _heldRb = nullptr;
  PlaySound("WhipCrack");
  IsMouseDown = false;
  GameEvents::PunchHitEvent.Send();
  HideMarker();
  ShowWebLine(false);
  Disconnect();
}

void WhipLashController::ResetTheWeb(GameState state) {
  if (state != GameState::LevelComplete) return;
  engine::StopRoutine(_dragRoutine);
  _heldBody = nullptr;
  _heldRb = nullptr;
  IsMouseDown = false;
  HideMarker();
  Disconnect();
  if (engine::SpringJoint* joint = _mSpringJoint.get()) engine::World::Get().Destroy(joint->sceneObject());
  _mSpringJoint = nullptr;
  ShowWebLine(false);
  TurnBackToRest();
  ShowFolded(true);
}

void WhipLashController::ResetTheWeb(IAttachable* attachable) {
  if (_heldBody && _heldBody.get() != attachable) return;
  _heldBody = nullptr;
  _heldRb = nullptr;
  IsMouseDown = false;
  HideMarker();
  Disconnect();
  ShowWebLine(false);
  TurnBackToRest();
  ShowFolded(true);
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers

using Torvik::Smackaroo::Scripts::Systems::Controllers::WhipLashController;
SMK_REGISTER(WhipLashController, "Torvik.Smackaroo.Scripts.Systems.Controllers.WhipLashController") {
  SMK_FIELD(dampingAmount);
  SMK_FIELD(springAmount);
  SMK_FIELD(maxDistance);
  SMK_FIELD(throwVfx);
  SMK_FIELD(_startRotOfPivot);
  SMK_FIELD(_startPosOfArm);
  SMK_FIELD(_actionPerformed);
  SMK_FIELD(_mSpringCount);
  SMK_FIELD(webThrowPos);
  SMK_FIELD(whipFoldedVisual);
  SMK_FIELD(rotationalPivot);
  SMK_FIELD(webLine);
  SMK_FIELD(whipParticles);
  SMK_FIELD(_playedVfx);
}
