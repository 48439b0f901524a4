#include "weapons/MagicHandController.h"

#include <string>

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "damage/NodeCapabilities.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/RendererComponent.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

using Enums::GameState;
using Helpers::NodeCapabilities;
using Interfaces::IAttachable;
using Interfaces::RopeType;
using Managers::GameEvents;

void MagicHandController::OnCreated() { _curHeldTimer = timeToDestroyTheHeldObject; }

void MagicHandController::OnEnabled() {
  GameEvents::GameActionEvent.Listen(this, &MagicHandController::OnGameAction);
  GameEvents::InterCollisionEvent.Listen(this, &MagicHandController::OnInterCollision);
}

void MagicHandController::OnDisabled() {
  GameEvents::GameActionEvent.Remove(this, &MagicHandController::OnGameAction);
  GameEvents::InterCollisionEvent.Remove(this, &MagicHandController::OnInterCollision);
}

void MagicHandController::OnFirstFrame() {
  ShowBolt(false);
  _curHeldTimer = timeToDestroyTheHeldObject;
  ControllerBase::OnFirstFrame();
}

void MagicHandController::ShowBolt(bool show) {
  if (engine::LineRenderer* bolt = lightningBolt.get()) bolt->SetEnabled(show);
}

void MagicHandController::GlowOff() {
  if (engine::MeshGlow* glow = meshRenderUpdaterPrefab.get()) glow->SetIsActive(false);
}

void MagicHandController::PlaySound(const char* name) {
  if (Managers::AudioManager* audio = AudioManager.get()) audio->PlaySound(name);
}

void MagicHandController::HideMarker() {
  if (engine::Transform* marker = target.get()) marker->sceneObject()->SetActive(false);
}

void MagicHandController::Disconnect() {
  if (engine::SpringJoint* joint = _mSpringJoint.get()) joint->SetConnectedBody(nullptr);
}

void MagicHandController::AnimateWhenThrow() {
  engine::Transform* star = starPivot.get();
  if (!star) return;
  engine::Tweens::Kill(star);
  star->SetLocalScale({1, 1, 1});
  star->SetLocalEulerAngles({0, 0, 0});
  engine::Tweens::Scale(star, starScaleAmount, StarSeconds).SetEase(engine::Ease::OutBack);
  engine::Tweens::LocalRotate(star, animationRotationVector, StarSeconds, engine::RotateMode::FastBeyond360)
      .SetRelative()
      .SetEase(engine::Ease::OutBack);
}

void MagicHandController::HoldInput() {
  AnimateWhenThrow();
  PlaySound("MagicWand");
  if (engine::SceneObject* hand = handIcon.get()) hand->SetActive(false);
  if (engine::Transform* marker = target.get()) marker->sceneObject()->SetActive(true);
  IsMouseDown = true;
  ShowBolt(true);
}

void MagicHandController::CheckForHoldTime() {
  if (!_heldRb) return;
  if (_curHeldTimer < 0.1f) {
    _isAutoThrowing = true;
    _curHeldTimer = timeToDestroyTheHeldObject;
    ReleaseInput();
    engine::Ref<MagicHandController> self = this;
    engine::Tweens::DelayedCall(
        NoGrabAfterAutoThrow,
        [self] {
          if (MagicHandController* c = self.get()) c->_isAutoThrowing = false;
        },
        true);
    return;
  }
  _curHeldTimer -= engine::Time::deltaTime;
}

void MagicHandController::HandleTheAimTarget() {
  if (!IsMouseDown) return;
  CheckForHoldTime();
  if (!mainCam) return;
  if (_heldRb)
    RaycastToHeldItem();
  else
    RaycastForAiming(AimFloor);
  if (!_isAutoThrowing) RaycastForHitting();
  if (engine::Transform* end = lightningEnd.get()) {
    engine::RigidBody* held = _heldRb.get();
    end->SetPosition(held ? held->transform()->position() : HittingData.point);
  }
  if (engine::Transform* start = lightningStart.get()) {
    if (engine::Transform* from = lightningBoltPos.get()) start->SetPosition(from->position());
  }
}

void MagicHandController::RaycastToHeldItem() {
  const engine::Vec3 screen = engine::Input::mousePosition();
  if (engine::Transform* marker = target.get()) marker->SetPosition({screen.x, screen.y, marker->position().z});
  engine::RigidBody* held = _heldRb.get();
  if (engine::Transform* pivot = lookingPivot.get(); pivot && held)
    pivot->LookAt(held->transform()->position(), engine::Vec3::Up());
}

void MagicHandController::RaycastForHitting() {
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
      if (engine::MeshGlow* glow = meshRenderUpdaterPrefab.get()) {
        glow->SetIsActive(true);
        // Meshes are kept as weak references: the list may outlive a mesh removed meanwhile.
        std::vector<engine::Ref<engine::SkinnedMeshRenderer>> meshes;
        for (engine::SkinnedMeshRenderer* m : attachable->GetTheAttachedMesh()) meshes.emplace_back(m);
        for (const auto& m : meshes)
          if (engine::SkinnedMeshRenderer* mesh = m.get()) glow->UpdateMeshEffect(mesh->sceneObject());
      }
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

void MagicHandController::AddSpring(engine::Transform* hit) {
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

engine::Routine MagicHandController::DragObject(engine::Ref<engine::Transform> hitTransform) {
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

void MagicHandController::ReleaseInput() {
  // The glow, the star and the bolt go with every release, not only one that held a body:
  // a bolt left on would hang on the screen until the next press.
  GlowOff();
  if (engine::Transform* star = starPivot.get()) star->SetLocalScale({1, 1, 1});
  ShowBolt(false);
  _curHeldTimer = timeToDestroyTheHeldObject;
  if (engine::RigidBody* held = _heldRb.get()) {
    if (engine::ParticleSystem* vfx = throwVfx.get()) {
      vfx->transform()->SetPosition(held->transform()->position());
      vfx->Play();
    }
  }
  _actionPerformed = false;
  if (IAttachable* held = _heldBody.get()) held->Release(transform()->forward() * FlingForce, RopeType::SpiderWeb);
  _heldBody = nullptr;
  _heldRb = nullptr;
  IsMouseDown = false;
  GameEvents::PunchHitEvent.Send();
  HideMarker();
  Disconnect();
}

void MagicHandController::ResetTheWeb(GameState state) {
  if (state != GameState::LevelComplete) return;
  engine::StopRoutine(_dragRoutine);
  _heldBody = nullptr;
  _heldRb = nullptr;
  IsMouseDown = false;
  HideMarker();
  Disconnect();
  GlowOff();
  ShowBolt(false);
}

void MagicHandController::ResetTheWeb(IAttachable* attachable) {
  if (_heldBody && _heldBody.get() != attachable) return;
  _heldBody = nullptr;
  _heldRb = nullptr;
  IsMouseDown = false;
  HideMarker();
  Disconnect();
  GlowOff();
  ShowBolt(false);
}

void MagicHandController::ResetTheWeb() {
  _heldBody = nullptr;
  _heldRb = nullptr;
  PlaySound("Punch");
  IsMouseDown = false;
  HideMarker();
  ShowBolt(false);
  Disconnect();
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers

using Torvik::Smackaroo::Scripts::Systems::Controllers::MagicHandController;
SMK_REGISTER(MagicHandController, "Torvik.Smackaroo.Scripts.Systems.Controllers.MagicHandController") {
  SMK_FIELD(dampingAmount);
  SMK_FIELD(springAmount);
  SMK_FIELD(maxDistance);
  SMK_FIELD(throwVfx);
  SMK_FIELD(_startRotOfPivot);
  SMK_FIELD(_startPosOfArm);
  SMK_FIELD(_actionPerformed);
  SMK_FIELD(_mSpringCount);
  SMK_FIELD(lightningBoltPos);
  SMK_FIELD(lightningBolt);
  SMK_FIELD(lightningStart);
  SMK_FIELD(lightningEnd);
  SMK_FIELD(timeToDestroyTheHeldObject);
  SMK_FIELD(meshRenderUpdaterPrefab);
  SMK_FIELD(starPivot);
  SMK_FIELD(starScaleAmount);
  SMK_FIELD(animationRotationVector);
  SMK_FIELD(_isAutoThrowing);
  SMK_FIELD(_curHeldTimer);
}
