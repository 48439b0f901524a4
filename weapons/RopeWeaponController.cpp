/*
 * Runs a touch of a rope weapon from press to lift. StartHold opens it by setting IsMouseDown,
 * without which HandleTheAimTarget does nothing; ReleaseInput flings and clears, and the resets
 * end it without a fling. A grab fills _heldRb and _heldBody together and ForgetHeld empties both.
 * The dragging runs beside this in a routine that steers the dragger, not the body; the spring
 * between them does the pulling.
 */
#include "weapons/RopeWeaponController.h"

#include <algorithm>
#include <string>

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "damage/NodeCapabilities.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

using Enums::GameState;
using Helpers::NodeCapabilities;
using Interfaces::IAttachable;
using Managers::GameEvents;

void RopeWeaponController::OnEnabled() {
  GameEvents::GameActionEvent.Listen(this, &RopeWeaponController::OnGameAction);
  GameEvents::InterCollisionEvent.Listen(this, &RopeWeaponController::OnInterCollision);
}

void RopeWeaponController::OnDisabled() {
  GameEvents::GameActionEvent.Remove(this, &RopeWeaponController::OnGameAction);
  GameEvents::InterCollisionEvent.Remove(this, &RopeWeaponController::OnInterCollision);
}

void RopeWeaponController::PlaySound(const char* name) {
  if (Managers::AudioManager* audio = AudioManager.get()) audio->PlaySound(name);
}

void RopeWeaponController::HideMarker() {
  if (engine::Transform* marker = target.get()) marker->sceneObject()->SetActive(false);
}

void RopeWeaponController::Disconnect() {
  if (engine::SpringJoint* joint = _mSpringJoint.get()) joint->SetConnectedBody(nullptr);
}

void RopeWeaponController::StartHold() {
  if (engine::Transform* marker = target.get()) marker->sceneObject()->SetActive(true);
  IsMouseDown = true;
  _missed.Begin();
  ShowLine(true);
}

void RopeWeaponController::HandleTheAimTarget() {
  if (!IsMouseDown) return;
  BeforeAiming();
  if (!mainCam) return;
  if (_heldRb)
    RaycastToHeldItem();
  else
    RaycastForAiming(tuning_.aimFloor);
  if (MayGrab()) RaycastForHitting();
  // Read only after the grab, so the line already reaches a body seized in this frame.
  engine::RigidBody* held = _heldRb.get();
  PlaceLine(held ? held->transform()->position() : HittingData.point);
}

void RopeWeaponController::RaycastToHeldItem() {
  engine::Vec3 screen = engine::Input::mousePosition();
  // With a floor of 250, a finger at y = 100 puts the marker at 250, and one at 400 leaves it at
  // 400.
  if (tuning_.aimFloorWhileHolding) screen.y = std::max(screen.y, tuning_.aimFloor);
  if (engine::Transform* marker = target.get()) marker->SetPosition({screen.x, screen.y, marker->position().z});
  engine::RigidBody* held = _heldRb.get();
  if (engine::Transform* pivot = lookingPivot.get(); pivot && held)
    pivot->LookAt(held->transform()->position(), engine::Vec3::Up());
}

void RopeWeaponController::RaycastForHitting() {
  if (_heldBody || _heldRb) return;
  engine::Camera* cam = mainCam.get();
  if (!cam) return;
  const engine::Ray ray = cam->ScreenPointToRay(engine::Input::mousePosition());
  if (!engine::Physics::Raycast(ray, RayLength, static_cast<uint32_t>(hittingLayer), HittingData)) return;
  OnRayHit();
  engine::Collider* col = HittingData.collider.get();
  if (!col) return;
  _missed.Met(HittingData);
  NodeCapabilities caps = NodeCapabilities::Of(col->sceneObject());
  if (Interfaces::IAction* action = caps.action()) {
    action->DoAction();
    // The latch is tested only below this branch: it keeps the touch from grabbing, not from doing
    // an action the ray meets in a later frame.
    _actionPerformed = true;
    return;
  }
  if (_actionPerformed) return;
  if (IAttachable* attachable = caps.attachable()) {
    // Attach may hand back nothing. Then no spring is made and both references stay empty, so a
    // later frame's ray can try again.
    _heldRb = attachable->Attach();
    if (_heldRb) {
      _heldBody = attachable;
      OnSeized(*attachable);
      if (engine::RigidBody* body = _heldRb.get()) AddSpring(body->transform());
    } else {
      _heldBody = nullptr;
    }
  } else {
    ForgetHeld();
  }
  if (Interfaces::IBreakable* breakable = caps.breakable()) breakable->Break();
}

void RopeWeaponController::AddSpring(engine::Transform* hit) {
  if (!hit) return;
  // The dragger is made once and reused; the number in its name rises only when a new one is made.
  if (!_mSpringJoint) {
    engine::SceneObject* dragger =
        engine::SceneObject::Create("Rigidbody dragger-" + std::to_string(_mSpringCount), transform());
    dragger->transform()->SetLocalPosition({0, 0, 0});
    engine::RigidBody* body = dragger->AddComponent<engine::RigidBody>();
    // Kinematic, so the spring moves the seized body and cannot pull the dragger off the finger.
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

// Takes its Ref by value because the routine lives on after AddSpring has returned, and asks it
// anew each frame since the body can vanish in between. Without dragNeedsDragger, a missing joint
// only skips the move.
engine::Routine RopeWeaponController::DragObject(engine::Ref<engine::Transform> hitTransform) {
  engine::SpringJoint* first = _mSpringJoint.get();
  engine::RigidBody* connected = first ? first->connectedBody.get() : nullptr;
  if (tuning_.dragNeedsDragger && (!first || !hitTransform || !connected)) co_return;
  if (connected) connected->SetAngularDrag(5);
  float zPos = 0;
  if (engine::Transform* t = hitTransform.get()) zPos = t->position().z;
  while (true) {
    engine::Transform* t = hitTransform.get();
    engine::SpringJoint* joint = _mSpringJoint.get();
    if (!engine::Input::GetMouseButton(0) || !t || (tuning_.dragNeedsDragger && !joint)) co_return;
    engine::Camera* cam = mainCam.get();
    if (cam && joint) {
      const engine::Ray ray = cam->ScreenPointToRay(engine::Input::mousePosition());
      // The ray point is taken at the body's current distance from the camera, then its z gives
      // way to the depth at seizing: with zPos 4, a ray point of (1, 2, 6) puts the dragger at (1,
      // 2, 4).
      const float distance = (t->position() - cam->transform()->position()).Length();
      const engine::Vec3 p = ray.GetPoint(distance);
      joint->transform()->SetPosition({p.x, p.y, zPos});
    }
    co_await engine::NextFrame();
  }
}

void RopeWeaponController::Fling() {
  if (IAttachable* held = _heldBody.get()) held->Release(transform()->forward() * tuning_.flingForce, tuning_.flingRope);
}

// Fling must come before ForgetHeld, which empties the reference it flings through. A lift with
// nothing held still runs the hooks and sends PunchHitEvent.
void RopeWeaponController::ReleaseInput() {
  OnLifting();
  if (engine::RigidBody* held = _heldRb.get()) {
    if (engine::ParticleSystem* vfx = throwVfx.get()) {
      vfx->transform()->SetPosition(held->transform()->position());
      vfx->Play();
    }
  }
  _actionPerformed = false;
  OnLifted();
  Fling();
  ForgetHeld();
  IsMouseDown = false;
  _missed.End();
  GameEvents::PunchHitEvent.Send();
  HideMarker();
  ShowLine(false);
  Disconnect();
}

void RopeWeaponController::ForgetHeld() {
  _heldBody = nullptr;
  _heldRb = nullptr;
}

void RopeWeaponController::Drop() {
  ForgetHeld();
  // The drop ends the touch: its latch goes with it, or the next touch could grab nothing.
  _actionPerformed = false;
  IsMouseDown = false;
  _missed.Begin();
  HideMarker();
  Disconnect();
}

void RopeWeaponController::ResetTheWeb(GameState state) {
  if (state != GameState::LevelComplete) return;
  // Stopped first, so that no routine steers the dragger when OnDropped, which may destroy it,
  // runs.
  engine::StopRoutine(_dragRoutine);
  Drop();
  OnDropped(true);
}

void RopeWeaponController::ResetTheWeb(IAttachable* attachable) {
  // Only a hit on the body being dragged ends the touch: hits elsewhere (a chain reaction, a
  // flung body landing) leave an aim that holds nothing alone.
  IAttachable* held = _heldBody.get();
  // The empty case is tested on its own, since a null argument would otherwise equal an empty
  // hold.
  if (!held || held != attachable) return;
  // The drag routine is not stopped here: it may go on moving the dragger until the button is up,
  // but with no body connected nothing follows.
  Drop();
  OnDropped(false);
}

void RopeWeaponController::ResetTheWeb() {
  ForgetHeld();
  PlaySound("Punch");
  IsMouseDown = false;
  _missed.Begin();
  HideMarker();
  ShowLine(false);
  Disconnect();
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers

using Torvik::Smackaroo::Scripts::Systems::Controllers::RopeWeaponController;
// Scenes and templates set fields by these names, so a rename must be carried into them. The held
// body and the joint are not listed: a touch fills them.
SMK_REGISTER(RopeWeaponController, "Torvik.Smackaroo.Scripts.Systems.Controllers.RopeWeaponController") {
  SMK_FIELD(dampingAmount);
  SMK_FIELD(springAmount);
  SMK_FIELD(maxDistance);
  SMK_FIELD(throwVfx);
  SMK_FIELD(_startRotOfPivot);
  SMK_FIELD(_startPosOfArm);
  SMK_FIELD(_actionPerformed);
  SMK_FIELD(_mSpringCount);
}
