/*
 * Every weapon and contact handler of the figure ends in Hit, where `_isKilled` lets the first one
 * through. Hit swaps the figure for a copy from InstantiateRagDoll, or reports the fall itself
 * when there is no copy, then hides the figure. GroundDamage keeps no state and passes a contact
 * on to the AlienProfile of whatever touched it.
 */
#include "characters/DamageReceiverRagDoll.h"

#include "characters/AlienProfile.h"
#include "characters/RagDoll.h"
#include "core/GameEvents.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace Torvik::Smackaroo::Scripts::Components {

void DamageReceiverRagDoll::OnCreated() { _myRb = GetComponent<engine::RigidBody>(); }

RagDoll* DamageReceiverRagDoll::InstantiateRagDoll() {
  RagDoll* tmpl = ragDoll.get();
  if (!tmpl) return nullptr;
  return engine::Instantiate(tmpl, transform()->position(), transform()->rotation());
}

void DamageReceiverRagDoll::Hit(engine::Vec3 direction) {
  engine::Log::Info("spawn ragdoll", this);
  // A figure can be struck, seized and touched in quick succession; this keeps it to one ragdoll
  // and one count.
  if (_isKilled) return;
  _isKilled = true;
  // Off before the copy is made at the same position, so the figure's own collider does not push
  // against the ragdoll.
  if (engine::Collider* c = myCollider.get()) c->SetEnabled(false);

  engine::Transform* spawnPos = ragDollSpawnPos.get();
  // With the flag set but no transform assigned, the figure's own node is used. The transform
  // supplies the parent and the object to hide; the copy's position and rotation still come from
  // this node.
  bool elsewhere = useDifferentPosForSpawningRagdoll && spawnPos;
  if (RagDoll* copy = InstantiateRagDoll()) {
    copy->transform()->SetParent(elsewhere ? spawnPos->parent() : transform()->parent(), true);
    copy->ApplyForce(direction);
  } else {
    // The figure still went down: count it, so the level can be completed.
    engine::Log::Error("DamageReceiverRagDoll: no ragdoll template to spawn", this);
    Managers::GameEvents::HitReceive.Send(transform());
  }
  (elsewhere ? spawnPos->sceneObject() : sceneObject())->SetActive(false);
  // The action is looked up on this object, even when it was the other node that was switched off.
  if (auto* action = sceneObject()->GetComponent<Interfaces::IAction>()) action->DoAction();
}

engine::RigidBody* DamageReceiverRagDoll::Attach() {
  Hit(kPull);
  return nullptr;
}

engine::SceneObject* DamageReceiverRagDoll::Freeze() {
  Hit(kTopple);
  return nullptr;
}

void DamageReceiverRagDoll::ApplyAcid() { Hit(kTopple); }

void DamageReceiverRagDoll::OnContactBegin(const engine::Collision& collision) {
  engine::SceneObject* other = collision.sceneObject;
  if (other && other->CompareTag("Puppet")) Hit(other->transform()->forward());
}

void GroundDamage::OnContactBegin(const engine::Collision& collision) {
  engine::SceneObject* other = collision.sceneObject;
  if (!other) return;
  // The profile is sought on the touching object itself, so an object without one is ignored.
  // Nothing here remembers earlier contacts: each new one calls the profile again.
  if (AlienProfile* profile = other->GetComponent<AlienProfile>()) profile->EnableOnContact();
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using namespace Torvik::Smackaroo::Scripts::Components;

SMK_REGISTER(DamageReceiverRagDoll, "Torvik.Smackaroo.Scripts.Components.DamageReceiverRagDoll") {
  SMK_FIELD(useDifferentPosForSpawningRagdoll);
  SMK_FIELD(ragDollSpawnPos);
  SMK_FIELD(ragDoll);
  SMK_FIELD(myCollider);
}

SMK_REGISTER(GroundDamage, "Torvik.Smackaroo.Scripts.Components.GroundDamage") {}
