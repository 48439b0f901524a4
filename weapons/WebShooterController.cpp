#include "weapons/WebShooterController.h"

#include <algorithm>
#include <string>

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "damage/NodeCapabilities.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

using Enums::GameState;
using Helpers::NodeCapabilities;
using Interfaces::IAttachable;
using Interfaces::RopeType;
using Managers::GameEvents;

void WebShooterController::OnEnabled() {
  GameEvents::GameActionEvent.Listen(this, &WebShooterController::OnGameAction);
  GameEvents::InterCollisionEvent.Listen(this, &WebShooterController::OnInterCollision);
}

void WebShooterController::OnDisabled() {
  GameEvents::GameActionEvent.Remove(this, &WebShooterController::OnGameAction);
  GameEvents::InterCollisionEvent.Remove(this, &WebShooterController::OnInterCollision);
}

void WebShooterController::OnFirstFrame() {
  if (engine::Transform* arm = playerArm.get()) _startPosOfArm = arm->localPosition();
  ShowWebLine(false);
  ControllerBase::OnFirstFrame();
}

void WebShooterController::ShowWebLine(bool show) {
  Components::LineSmooth* line = lineCurve.get();
  if (!line) return;
  if (engine::LineRenderer* renderer = line->lineRenderer.get()) renderer->SetEnabled(show);
}

void WebShooterController::Animate(int trigger) {
  if (engine::AnimationPlayer* anim = punchAnim.get()) anim->SetTrigger(trigger);
}

void WebShooterController::PlaySound(const char* name) {
  if (Managers::AudioManager* audio = AudioManager.get()) audio->PlaySound(name);
}

void WebShooterController::HideMarker() {
  if (engine::Transform* marker = target.get()) marker->sceneObject()->SetActive(false);
}

void WebShooterController::Disconnect() {
  if (engine::SpringJoint* joint = _mSpringJoint.get()) joint->SetConnectedBody(nullptr);
}

void WebShooterController::HoldInput() {
  engine::Transform* marker = target.get();
  if (marker) marker->SetLocalScale({1, 1, 1});
  Animate(Shoot);
  PlaySound("WebThrow");
  if (engine::SceneObject* hand = handIcon.get()) hand->SetActive(false);
  if (engine::Transform* arm = playerArm.get()) {
    engine::Tweens::Kill(arm);
    arm->SetLocalPosition(_startPosOfArm);
  }
  if (marker) {
    engine::Tweens::Kill(marker);
    marker->sceneObject()->SetActive(true);
  }
  IsMouseDown = true;
  ShowWebLine(true);
  if (marker) engine::Tweens::Scale(marker, 0.3f, 0.2f);
}

void WebShooterController::HandleTheAimTarget() {
  if (!IsMouseDown) return;
  if (!mainCam) return;
  if (_heldRb)
    RaycastToHeldItem();
  else
    RaycastForAiming(AimFloor);
  RaycastForHitting();
  if (Components::LineSmooth* line = lineCurve.get()) {
    engine::RigidBody* held = _heldRb.get();
    line->whipTip = held ? held->transform()->position() : HittingData.point;
    line->curCurveAmountXTemp = engine::Input::GetAxis("Mouse X");
    line->curCurveAmountYTemp = engine::Input::GetAxis("Mouse Y");
  }
}

void WebShooterController::RaycastToHeldItem() {
  engine::Vec3 screen = engine::Input::mousePosition();
  screen.y = std::max(screen.y, AimFloor);
  if (engine::Transform* marker = target.get()) marker->SetPosition({screen.x, screen.y, marker->position().z});
  engine::RigidBody* held = _heldRb.get();
  if (engine::Transform* pivot = lookingPivot.get(); pivot && held)
    pivot->LookAt(held->transform()->position(), engine::Vec3::Up());
}

void WebShooterController::RaycastForHitting() {
  if (_heldBody || _heldRb) return;
  engine::Camera* cam = mainCam.get();
  if (!cam) return;
  const engine::Ray ray = cam->ScreenPointToRay(engine::Input::mousePosition());
  if (!engine::Physics::Raycast(ray, RayLength, static_cast<uint32_t>(hittingLayer), HittingData)) return;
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
      attachable->ShowTheAttachedRope(true, RopeType::SpiderWeb);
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

void WebShooterController::AddSpring(engine::Transform* hit) {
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

engine::Routine WebShooterController::DragObject(engine::Ref<engine::Transform> hitTransform) {
  float zPos = 0;
  if (engine::SpringJoint* joint = _mSpringJoint.get()) {
    if (engine::RigidBody* body = joint->connectedBody.get()) body->SetAngularDrag(5);
  }
  if (engine::Transform* t = hitTransform.get()) zPos = t->position().z;
  while (true) {
    engine::Transform* t = hitTransform.get();
    if (!engine::Input::GetMouseButton(0) || !t) co_return;
    engine::Camera* cam = mainCam.get();
    engine::SpringJoint* joint = _mSpringJoint.get();
    if (cam && joint) {
      const engine::Ray ray = cam->ScreenPointToRay(engine::Input::mousePosition());
      const float distance = (t->position() - cam->transform()->position()).Length();
      const engine::Vec3 p = ray.GetPoint(distance);
      joint->transform()->SetPosition({p.x, p.y, zPos});
    }
    co_await engine::NextFrame();
  }
}

void WebShooterController::ReleaseInput() {
  if (engine::RigidBody* held = _heldRb.get()) {
    if (engine::ParticleSystem* vfx = throwVfx.get()) {
      vfx->transform()->SetPosition(held->transform()->position());
      vfx->Play();
    }
  }
  _actionPerformed = false;
  Animate(Idle);
  if (IAttachable* held = _heldBody.get()) held->Release(transform()->forward() * FlingForce, RopeType::SpiderWeb);
  _heldBody = nullptr;
  _heldRb = nullptr;
  IsMouseDown = false;
  GameEvents::PunchHitEvent.Send();
  HideMarker();
  ShowWebLine(false);
  Disconnect();
}

void WebShooterController::ResetTheWeb(GameState state) {
  if (state != GameState::LevelComplete) return;
  engine::StopRoutine(_dragRoutine);
  _heldBody = nullptr;
  _heldRb = nullptr;
  IsMouseDown = false;
  HideMarker();
  Disconnect();
  ShowWebLine(false);
}

void WebShooterController::ResetTheWeb(IAttachable* attachable) {
  if (_heldBody && _heldBody.get() != attachable) return;
  _heldBody = nullptr;
  _heldRb = nullptr;
  IsMouseDown = false;
  HideMarker();
  Disconnect();
  Animate(Idle);
  ShowWebLine(false);
}

void WebShooterController::ResetTheWeb() {
  _heldBody = nullptr;
  _heldRb = nullptr;
  PlaySound("Punch");
  IsMouseDown = false;
  HideMarker();
  ShowWebLine(false);
  Animate(Idle);
  Disconnect();
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers

using Torvik::Smackaroo::Scripts::Systems::Controllers::WebShooterController;
SMK_REGISTER(WebShooterController, "Torvik.Smackaroo.Scripts.Systems.Controllers.WebShooterController") {
  SMK_FIELD(dampingAmount);
  SMK_FIELD(springAmount);
  SMK_FIELD(maxDistance);
  SMK_FIELD(throwVfx);
  SMK_FIELD(_startRotOfPivot);
  SMK_FIELD(_startPosOfArm);
  SMK_FIELD(_actionPerformed);
  SMK_FIELD(_mSpringCount);
  SMK_FIELD(playerArm);
  SMK_FIELD(webThrowPos);
  SMK_FIELD(punchAnim);
  SMK_FIELD(lineCurve);
}
