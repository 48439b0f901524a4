#include "characters/ReceiverRagdoll.h"

#include <algorithm>

#include "characters/AlienProfile.h"
#include "core/EffectsManager.h"
#include "core/GameEvents.h"
#include "damage/SceneServices.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Components {

using engine::ForceMode;
using Helpers::SceneServices;
using Interfaces::RopeType;
using Managers::GameEvents;
using ScriptableData::RagdollData;

namespace {
constexpr float kRopeGrowSeconds = 0.1f;
}

void ReceiverRagdoll::OnCreated() {
  _myRb = GetComponent<engine::RigidBody>();
  // Kinematic until Hit or Attach, so that forces and gravity do not move the part before then.
  if (engine::RigidBody* body = _myRb.get()) body->SetKinematic(true);
  if (engine::SceneObject* web = webRope.get()) {
    web->SetActive(false);
    // The resting scale is kept now because showing a rope sets its scale to zero first; read
    // later, it could be zero or half grown.
    _localScaleOfWeb = web->transform()->localScale();
  }
  if (engine::SceneObject* whip = whipRope.get()) {
    whip->SetActive(false);
    _localScaleOfWhip = whip->transform()->localScale();
  }
}

engine::RigidBody* ReceiverRagdoll::rb() const { return _myRb.get(); }

float ReceiverRagdoll::PushForce() const { return data ? data->pushForce : RagdollData::kDefaultPushForce; }

float ReceiverRagdoll::AfterDeathForce() const {
  return data ? data->afterDeathPunchForce : RagdollData::kDefaultAfterDeathPunchForce;
}

void ReceiverRagdoll::Hit(engine::Vec3 direction) {
  if (IsFreezing()) {
    // Shattering the ice is a takedown like any other: it holds the game and shakes as hard.
    AlienProfile* profile = alienProfile.get();
    if (profile && !profile->IsKilled() && !bodyContact_) ShowTheHit(direction.Length() * PushForce(), true);
    BreakTheAlien();
    return;
  }
  if (engine::AnimationPlayer* anim = myAnimator.get()) anim->SetEnabled(false);
  if (!_myRb) _myRb = GetComponent<engine::RigidBody>();
  engine::RigidBody* body = _myRb.get();
  if (!body) {
    engine::Log::Warning("Rigidbody is missing!", this);
    return;
  }
  body->SetKinematic(false);
  AlienProfile* profile = alienProfile.get();
  const bool takesDown = profile && !profile->IsKilled();
  float impulse = 0;
  // A held body has not gone down yet (it goes down when it is let go): the after-death push is
  // for bodies that are down.
  if (_isHitBefore && !(takesDown && flinging_)) {
    body->AddForce(direction * AfterDeathForce(), ForceMode::Impulse);
    impulse += direction.Length() * AfterDeathForce();
  }
  engine::Vec3 push = direction * PushForce();
  if (useForceMultiplier)
    push = direction * PushForce() * multiplierAmount;
  else if (useCustomForceDirection)
    push = customerDirection * PushForce();
  const bool throwWhole = flinging_ && profile;
  if (!throwWhole) body->AddForce(push, ForceMode::Impulse);
  impulse += push.Length();
  // A weapon's hit, or a body knocked into one still standing; bodies tumbling over each other
  // after that are no hits worth showing.
  if (!bodyContact_ || takesDown) ShowTheHit(impulse, takesDown);
  if (profile) profile->ThrowEventOfHitting();
  if (throwWhole) ThrowWholeBody(*profile, push);  // now that the hip is free of its hold
  GameEvents::InterCollisionEvent.Send(this);
}

void ReceiverRagdoll::ShowTheHit(float impulse, bool takesDown) {
  Managers::EffectsManager* effects = Managers::EffectsManager::Instance.get();
  if (!effects) return;
  // The part's own meshes: those on its children that are not body parts themselves.
  std::vector<engine::RendererComponent*> meshes;
  for (int i = 0, n = transform()->childCount(); i < n; ++i) {
    engine::SceneObject* node = transform()->GetChild(i)->sceneObject();
    if (!node->activeSelf() || node->GetComponent<ReceiverRagdoll>()) continue;
    for (engine::RendererComponent* r : node->GetComponentsInChildren<engine::RendererComponent>(false)) meshes.push_back(r);
  }
  effects->OnBodyHit(meshes, impulse, takesDown);
}

void ReceiverRagdoll::OnContactBegin(const engine::Collision& collision) {
  engine::SceneObject* other = collision.sceneObject;
  if (!other) return;
  // Knocked backwards, as seen by the player: the stage faces the player, who looks along +z,
  // so that is +z (the world's back axis would throw the bodies out at the player).
  const engine::Vec3 back = engine::Vec3::Forward();
  if (ReceiverRagdoll* receiver = other->GetComponent<ReceiverRagdoll>()) {
    receiver->bodyContact_ = true;
    if (!dontDamageOther) {
      receiver->Hit(back);
      SceneServices::PlaySound("HitPerson");
    }
    if (IsAttached()) {
      // Swung by a rope: it knocks the other body down and comes loose.
      receiver->Hit(back);
      Release(back, RopeType::SpiderWeb);
      SceneServices::PlaySound("HitPerson");
    }
    receiver->bodyContact_ = false;
  }
  if (auto* breakable = other->GetComponent<Interfaces::IBreakable>(); breakable && !IsAttached()) breakable->Break();
  if (other->CompareTag("Ground")) {
    // The speed of the landing: what the contact met, or what the part still has if that is more.
    engine::RigidBody* body = _myRb.get();
    float speed = std::max(collision.relativeVelocity.Length(), body ? body->speed() : 0.0f);
    if (speed > kBodyHitSpeed) SceneServices::PlaySoundOneShotAt("BodyHit", transform()->position());
  }
}

void ReceiverRagdoll::Release(engine::Vec3 direction, RopeType) {
  SetIsAttached(false);
  SceneServices::PlaySound("HitPerson");
  // A rope throws the whole body it swung: the push moves every part alike (the same momentum
  // as on the one part), so the limbs follow limply instead of the joints tearing apart.
  flinging_ = true;
  Hit(direction);
  flinging_ = false;
}

void ReceiverRagdoll::ThrowWholeBody(AlienProfile& profile, engine::Vec3 push) {
  float mass = 0;
  for (const engine::Ref<engine::RigidBody>& rb : profile.allRb)
    if (const engine::RigidBody* b = rb.get()) mass += b->mass;
  if (mass <= 0) return;
  for (const engine::Ref<engine::RigidBody>& rb : profile.allRb)
    if (engine::RigidBody* b = rb.get()) b->AddForce(push / mass, ForceMode::VelocityChange);
}

// Returns null for a frozen part, which is broken and not marked as attached, and also for a part
// without a body. Callers must handle both.
engine::RigidBody* ReceiverRagdoll::Attach() {
  if (IsFreezing()) {
    BreakTheAlien();
    return nullptr;
  }
  SetIsAttached(true);
  if (engine::AnimationPlayer* anim = myAnimator.get()) anim->SetEnabled(false);
  if (engine::RigidBody* body = _myRb.get()) body->SetKinematic(false);
  if (AlienProfile* profile = alienProfile.get()) profile->EnableMeWithoutThrowing();
  return _myRb.get();
}

void ReceiverRagdoll::ShowTheAttachedRope(bool val, RopeType type) {
  engine::SceneObject* web = webRope.get();
  engine::SceneObject* whip = whipRope.get();
  engine::SceneObject* scar = ropeScar.get();
  if (web) {
    web->SetActive(false);
    if (type == RopeType::WhipRope && scar) scar->SetActive(true);
  }
  if (whip) whip->SetActive(false);
  if (!val) return;
  // The scale goes to zero before the rope is activated, so it does not appear at full size before
  // it grows.
  auto grow = [](engine::SceneObject* rope, engine::Vec3 restScale) {
    rope->transform()->SetLocalScale({0, 0, 0});
    rope->SetActive(true);
    engine::Tweens::Scale(rope->transform(), restScale, kRopeGrowSeconds);
  };
  if (type == RopeType::WhipRope) {
    if (whip) grow(whip, _localScaleOfWhip);
    if (scar) scar->SetActive(false);
  } else if (web) {
    grow(web, _localScaleOfWeb);
  }
}

// Acid outranks ice: a dissolved part cannot be frozen. A second freeze breaks the character. The
// character's object is returned only when this call froze it, so null also covers a missing
// profile.
engine::SceneObject* ReceiverRagdoll::Freeze() {
  if (IsDissolved()) return nullptr;
  if (IsFreezing()) {
    BreakTheAlien();
    return nullptr;
  }
  SetIsFreezing(true);
  AlienProfile* profile = alienProfile.get();
  if (!profile) return nullptr;
  profile->FreezeInPlace(true);
  return profile->sceneObject();
}

// Repeated acid does nothing, but a frozen part still accepts it. This step only marks the part
// and stops the character; DissolveTheItem starts the dissolving.
void ReceiverRagdoll::ApplyAcid() {
  if (IsDissolved()) return;
  SetIsDissolved(true);
  if (AlienProfile* profile = alienProfile.get()) profile->FreezeInPlace(false);
}

void ReceiverRagdoll::DissolveTheItem() {
  if (AlienProfile* profile = alienProfile.get()) profile->DissolveMe();
}

void ReceiverRagdoll::BreakTheAlien() {
  if (AlienProfile* profile = alienProfile.get()) profile->BreakItCompletely();
}

std::vector<engine::SkinnedMeshRenderer*> ReceiverRagdoll::GetTheAttachedMesh() {
  AlienProfile* profile = alienProfile.get();
  return profile ? profile->GetBodyMesh() : std::vector<engine::SkinnedMeshRenderer*>{};
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::ReceiverRagdoll;

SMK_REGISTER(ReceiverRagdoll, "Torvik.Smackaroo.Scripts.Components.ReceiverRagdoll") {
  SMK_FIELD(myAnimator);
  SMK_FIELD(alienProfile);
  SMK_FIELD(data);
  SMK_FIELD(useForceMultiplier);
  SMK_FIELD(dontDamageOther);
  SMK_FIELD(useCustomForceDirection);
  SMK_FIELD(webRope);
  SMK_FIELD(whipRope);
  SMK_FIELD(ropeScar);
  SMK_FIELD(multiplierAmount);
  SMK_FIELD(customerDirection);
  r.Property("rb", &ReceiverRagdoll::rbRef, &ReceiverRagdoll::SetRb);
  // Writing one of these three properties changes only the flag; the character is not told, as it
  // is by Freeze or ApplyAcid.
  r.Property("IsAttached", &ReceiverRagdoll::IsAttached, &ReceiverRagdoll::SetIsAttached);
  r.Property("IsFreezing", &ReceiverRagdoll::IsFreezing, &ReceiverRagdoll::SetIsFreezing);
  r.Property("IsDissolved", &ReceiverRagdoll::IsDissolved, &ReceiverRagdoll::SetIsDissolved);
  SMK_METHOD(DissolveTheItem);
  SMK_METHOD(BreakTheAlien);
  SMK_METHOD(GotHimBefore);
}
