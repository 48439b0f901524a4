/*
 * Moves loose objects through their rigid body when they are hit, grabbed or let go. Hits and prop
 * pushes end in ApplyForce, which clears the kinematic flag first, because forces do not move a
 * kinematic body. Attach and Release form a pair: the first marks the object held and hands out
 * its body, the second clears the mark and throws it. Without a body, pushes do nothing.
 */
#include "damage/DamageReceiverObjects.h"

#include "damage/PropFreeze.h"
#include "damage/SceneServices.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

namespace Torvik::Smackaroo::Scripts::Components {

using engine::ForceMode;
using Helpers::SceneServices;

// ------------------------------------------------------------------ DamageReceiverObjects

void DamageReceiverObjects::OnCreated() {
  // A body assigned beforehand is kept; only an empty one is filled from this node.
  if (!body) body = GetComponent<engine::RigidBody>();
}

void DamageReceiverObjects::ApplyForce(engine::Vec3 direction) {
  engine::RigidBody* b = body.get();
  if (!b) return;
  b->SetKinematic(false);
  b->AddForce(direction * pushForce, ForceMode::Impulse);
  // With direction (0, 0, 1) and pushForce 100 the push is (0, 0, 100) and the torque (0, 0, 200).
  // Release() gives a thrown object only half that spin.
  b->AddTorque(direction * (2 * pushForce), ForceMode::Impulse);
}

void DamageReceiverObjects::Hit(engine::Vec3 direction) {
  SceneServices::PlaySound("ObjectHit");
  ApplyForce(direction);
}

void DamageReceiverObjects::HitMe() {
  SceneServices::PlaySound("ObjectHit");
  ApplyForce(engine::Vec3::Back());
}

engine::RigidBody* DamageReceiverObjects::Attach() {
  // Runs before IsAttached is set, so on a first grab the callbacks still see the object as not
  // held.
  actionToUseAfterGrab.Invoke();
  IsAttached = true;
  if (engine::RigidBody* b = body.get()) b->SetKinematic(false);
  return body.get();
}

void DamageReceiverObjects::Release(engine::Vec3 direction, Interfaces::RopeType) {
  IsAttached = false;
  engine::RigidBody* b = body.get();
  if (!b) return;
  b->SetKinematic(false);
  b->AddForce(direction * pushForce, ForceMode::Impulse);
  b->AddTorque(direction * pushForce, ForceMode::Impulse);
}

void DamageReceiverObjects::ShowTheAttachedRope(bool val, Interfaces::RopeType type) {
  // Any type other than WhipRope selects the spider rope.
  engine::SceneObject* rope = type == Interfaces::RopeType::WhipRope ? whipRope.get() : spiderRope.get();
  if (rope) rope->SetActive(val);
}

void DamageReceiverObjects::Freeze(engine::Material* freezeMat) {
  // Only the first freeze counts; a freeze without a material changes nothing (and does not
  // use up the one freeze).
  if (_isFrozen || !freezeMat) return;
  // Not cleared anywhere in this class, so a later freeze returns at the check above.
  _isFrozen = true;
  Helpers::GiveFreezeMaterial(Helpers::FindFreezeRenderer<engine::MeshRenderer>(sceneObject()), freezeMat);
}

// ------------------------------------------------------------------ DamageReceiverSpecificDirection

void DamageReceiverSpecificDirection::OnCreated() {
  if (!body) body = GetComponent<engine::RigidBody>();
}

void DamageReceiverSpecificDirection::Hit(engine::Vec3 direction) {
  SceneServices::PlaySound("ObjectHit");
  ApplyForce(direction);
}

void DamageReceiverSpecificDirection::ApplyForce(engine::Vec3) {
  engine::RigidBody* b = body.get();
  if (!b) return;
  b->SetKinematic(false);
  // Takes the axis as it points at this moment: facing (1, 0, 0) with pushForce 100 gives (100, 0,
  // 0), however hard the hit, and adds no torque.
  b->AddForce(transform()->forward() * pushForce, ForceMode::Impulse);
}

engine::RigidBody* DamageReceiverSpecificDirection::Attach() {
  IsAttached = true;
  if (engine::RigidBody* b = body.get()) b->SetKinematic(false);
  return body.get();
}

void DamageReceiverSpecificDirection::Release(engine::Vec3, Interfaces::RopeType) {
  // Let go: no longer held, whichever way the rope throws it.
  IsAttached = false;
  engine::RigidBody* b = body.get();
  if (!b) return;
  b->SetKinematic(false);
  // A world axis, not the object's own back, so its facing does not matter.
  b->AddForce(engine::Vec3::Back() * pushForce, ForceMode::Impulse);
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using namespace Torvik::Smackaroo::Scripts::Components;

SMK_REGISTER(DamageReceiverObjects, "Torvik.Smackaroo.Scripts.Components.DamageReceiverObjects") {
  SMK_FIELD(body);
  SMK_FIELD(pushForce);
  SMK_FIELD(spiderRope);
  SMK_FIELD(whipRope);
  SMK_FIELD(actionToUseAfterGrab);
  r.Property("IsAttached", &DamageReceiverObjects::GetIsAttached, &DamageReceiverObjects::SetIsAttached);
  SMK_METHOD(HitMe);
}

SMK_REGISTER(DamageReceiverSpecificDirection, "Torvik.Smackaroo.Scripts.Components.DamageReceiverSpecificDirection") {
  SMK_FIELD(body);
  SMK_FIELD(pushForce);
  r.Property("IsAttached", &DamageReceiverSpecificDirection::GetIsAttached,
             &DamageReceiverSpecificDirection::SetIsAttached);
}
