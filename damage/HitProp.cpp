/*
 * Moves props by physics impulses and swaps their material when frozen. Interact, AddForce and a
 * qualifying contact all end in Push, while the rope path runs Attach first and Release later,
 * sharing the same body, force and spin axis. Freeze is separate: the base class keeps the
 * once-only flag and asks the subclass which renderer to change.
 */
#include "damage/HitProp.h"

#include "damage/NodeCapabilities.h"
#include "damage/PropFreeze.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

namespace Torvik::Smackaroo::Scripts::Systems::Props {

using engine::ForceMode;
using Helpers::FindFreezeRenderer;
using Helpers::NodeCapabilities;

void HitPropBase::OnCreated() {
  if (!rb) rb = GetComponent<engine::RigidBody>();
}

void HitPropBase::DoNodeAction() {
  if (auto* action = sceneObject()->GetComponent<Interfaces::IAction>()) action->DoAction();
}

// Shared end of each push. With force 3 and along (0, 0, 1) the impulse is (0, 0, 3); the spin
// comes from forceDirection alone. The callbacks and the node's action run even when there is no
// body.
void HitPropBase::Push(engine::Vec3 along) {
  if (engine::RigidBody* body = rb.get()) {
    // Must come before the impulses, since forces do not move a kinematic body.
    body->SetKinematic(false);
    body->AddForce(along * force, ForceMode::Impulse);
    body->AddTorque(forceDirection * force, ForceMode::Impulse);
  }
  actionAfterPicking.Invoke();
  if (invokeEvent) DoNodeAction();
}

void HitPropBase::Interact(engine::Vec3 direction) { Push(specificDirection ? directionToUse : direction); }

void HitPropBase::AddForce() { Push(directionToUse); }

void HitPropBase::OnContactBegin(const engine::Collision& collision) {
  if (!takeHitFromBoya || !collision.sceneObject) return;
  if (!collision.sceneObject->GetComponent<Interfaces::IHitAble>()) return;
  Interact(collision.sceneObject->transform()->forward());
}

engine::RigidBody* HitPropBase::Attach() {
  actionAfterPicking.Invoke();
  engine::RigidBody* body = rb.get();
  if (body) body->SetVelocity({});
  IsAttached = true;
  if (body) body->SetKinematic(false);
  return body;
}

// Throws along the given direction even when specificDirection is set, and leaves
// actionAfterPicking alone because Attach has already invoked it.
void HitPropBase::Release(engine::Vec3 direction, Interfaces::RopeType) {
  IsAttached = false;
  if (!rb) rb = GetComponent<engine::RigidBody>();
  if (engine::RigidBody* body = rb.get()) {
    body->SetKinematic(false);
    body->AddForce(direction * force, ForceMode::Impulse);
    body->AddTorque(forceDirection * force, ForceMode::Impulse);
  }
  if (invokeEvent) DoNodeAction();
}

void HitPropBase::ShowTheAttachedRope(bool val, Interfaces::RopeType type) {
  // Any type other than WhipRope selects the spider rope.
  engine::SceneObject* rope = type == Interfaces::RopeType::WhipRope ? whipRope.get() : spiderRope.get();
  if (rope) rope->SetActive(val);
}

void HitPropBase::Freeze(engine::Material* freezeMat) {
  // A null material returns before the flag is set, so a later call can still freeze the prop;
  // after that the first material stays.
  if (_isFrozen || !freezeMat) return;
  _isFrozen = true;
  Helpers::GiveFreezeMaterial(FreezeTarget(), freezeMat);
}

engine::RendererComponent* HitProp::FreezeTarget() const {
  return FindFreezeRenderer<engine::MeshRenderer>(sceneObject());
}

engine::RendererComponent* SkinnedHitProps::FreezeTarget() const {
  return FindFreezeRenderer<engine::SkinnedMeshRenderer>(sceneObject());
}

void IdleProp::Freeze(engine::Material* freezeMat) {
  if (_isFrozen || !freezeMat) return;
  _isFrozen = true;
  Helpers::GiveFreezeMaterial(FindFreezeRenderer<engine::MeshRenderer>(sceneObject()), freezeMat);
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Props

using namespace Torvik::Smackaroo::Scripts::Systems::Props;

SMK_REGISTER(HitPropBase, "Torvik.Smackaroo.Scripts.Systems.Props.HitPropBase") {
  SMK_FIELD(rb);
  SMK_FIELD(force);
  SMK_FIELD(specificDirection);
  SMK_FIELD(directionToUse);
  SMK_FIELD(forceDirection);
  SMK_FIELD(takeHitFromBoya);
  SMK_FIELD(invokeEvent);
  SMK_FIELD(spiderRope);
  SMK_FIELD(whipRope);
  SMK_FIELD(actionAfterPicking);
  r.Property("IsAttached", &HitPropBase::GetIsAttached, &HitPropBase::SetIsAttached);
  r.Method("AddForce", &HitPropBase::AddForce);
}
SMK_REGISTER(HitProp, "Torvik.Smackaroo.Scripts.Systems.Props.HitProp") {}
SMK_REGISTER(SkinnedHitProps, "Torvik.Smackaroo.Scripts.Systems.Props.SkinnedHitProps") {}
SMK_REGISTER(IdleProp, "Torvik.Smackaroo.Scripts.Systems.Props.IdleProp") {}
