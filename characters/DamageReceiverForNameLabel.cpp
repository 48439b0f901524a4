/*
 * Receives hits, freezing, acid and rope grabs for a name label and passes them on in two
 * directions. Pushes go to the label's own rigid body, while freezing, dissolving and breaking go
 * to the linked character profile. Flags remember what has already happened, so a repeated effect
 * is ignored or escalates. Both the body and the profile may be absent, and the calls then skip
 * that part.
 */
#include "characters/DamageReceiverForNameLabel.h"

#include "damage/SceneServices.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/RendererComponent.h"

namespace Torvik::Smackaroo::Scripts::Components {

using Helpers::SceneServices;

void DamageReceiverForNameLabel::OnCreated() { body = GetComponent<engine::RigidBody>(); }

void DamageReceiverForNameLabel::Hit(engine::Vec3 direction) {
  SceneServices::PlaySound("ObjectHit");
  ApplyForce(direction);
}

void DamageReceiverForNameLabel::ApplyForce(engine::Vec3 direction) {
  engine::RigidBody* rb = body.get();
  if (!rb) return;
  // A kinematic body does not respond to forces, so this has to come before the impulses.
  rb->SetKinematic(false);
  rb->AddForce(direction * pushForce, engine::ForceMode::Impulse);
  // The spin is twice the push: with a pushForce of 5 and a unit direction, the force is 5 and the
  // torque 10. Release uses the same strength for both.
  rb->AddTorque(direction * 2.0f * pushForce, engine::ForceMode::Impulse);
}

engine::SceneObject* DamageReceiverForNameLabel::Freeze() {
  if (IsDissolved) return nullptr;
  // A second freeze breaks the character instead of freezing it again, and returns null because
  // there is nothing left to hold.
  if (IsFreezing) {
    BreakTheAlien();
    return nullptr;
  }
  IsFreezing = true;
  // A bubble without a character has nobody to freeze.
  AlienProfile* profile = alienProfile.get();
  if (!profile) return nullptr;
  profile->FreezeInPlace(true);
  return profile->sceneObject();
}

void DamageReceiverForNameLabel::ApplyAcid() {
  if (IsDissolved) return;
  // Set before the profile is touched, so further acid does nothing and a later Freeze() returns
  // null at once.
  IsDissolved = true;
  if (AlienProfile* profile = alienProfile.get()) profile->FreezeInPlace(false);
}

void DamageReceiverForNameLabel::DissolveTheItem() {
  if (AlienProfile* profile = alienProfile.get()) profile->DissolveMe();
}

void DamageReceiverForNameLabel::BreakTheAlien() {
  if (AlienProfile* profile = alienProfile.get()) profile->BreakItCompletely();
}

void DamageReceiverForNameLabel::HitMe() {
  SceneServices::PlaySound("ObjectHit");
  ApplyForce({0, 0, -1});
}

engine::RigidBody* DamageReceiverForNameLabel::Attach() {
  // Runs before IsAttached is set, so the invoked actions still see the old state.
  actionToUseAfterGrab.Invoke();
  IsAttached = true;
  engine::RigidBody* rb = body.get();
  if (rb) rb->SetKinematic(false);
  return rb;
}

void DamageReceiverForNameLabel::Release(engine::Vec3 direction, Enums::RopeType) {
  IsAttached = false;
  engine::RigidBody* rb = body.get();
  if (!rb) return;
  rb->SetKinematic(false);
  rb->AddForce(direction * pushForce, engine::ForceMode::Impulse);
  rb->AddTorque(direction * pushForce, engine::ForceMode::Impulse);
}

void DamageReceiverForNameLabel::ReleaseInput() { Release({0, 0, 1}, Enums::RopeType::SpiderWeb); }

void DamageReceiverForNameLabel::ShowTheAttachedRope(bool val, Enums::RopeType type) {
  // Types other than WhipRope use the spider rope.
  engine::SceneObject* rope = type == Enums::RopeType::WhipRope ? whipRope.get() : spiderRope.get();
  if (rope) rope->SetActive(val);
}

// Changes only the label's own look and keeps its own flag, independent of the Freeze overload
// that acts on the character. The label's renderer is preferred, and the first one among its
// children is the fallback.
void DamageReceiverForNameLabel::Freeze(engine::Material* freezeMat) {
  if (_isFrozen) return;
  _isFrozen = true;
  engine::RendererComponent* renderer = GetComponent<engine::MeshRenderer>();
  if (!renderer)
    for (auto* r : sceneObject()->GetComponentsInChildren<engine::MeshRenderer>(false)) {
      renderer = r;
      break;
    }
  if (renderer) renderer->SetMaterial(freezeMat);
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::DamageReceiverForNameLabel;

SMK_REGISTER(DamageReceiverForNameLabel, "Torvik.Smackaroo.Scripts.Components.DamageReceiverForNameLabel") {
  SMK_FIELD(pushForce);
  SMK_FIELD(spiderRope);
  SMK_FIELD(whipRope);
  SMK_FIELD(actionToUseAfterGrab);
  SMK_FIELD(alienProfile);
  // The registered methods take no arguments; HitMe and ReleaseInput exist to supply fixed
  // directions for that.
  SMK_METHOD(HitMe);
  SMK_METHOD(ReleaseInput);
  SMK_METHOD(DissolveTheItem);
  SMK_METHOD(BreakTheAlien);
}
