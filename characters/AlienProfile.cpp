/*
 * Takes a character out of its animated pose into a held, ragdolled, frozen, dissolved or
 * shattered one, and turns the heads of those still standing. The ways of being killed share the
 * latch _isKilled, so the first one wins; held and frozen have flags of their own and can still be
 * followed by a kill. A kill sends HitReceive with lookTarget, and enabled profiles, the sender
 * included, listen to it to start a look routine. The latch is therefore set before the event goes
 * out, and the routine checks the flags again before it turns the animator back on.
 */
#include "characters/AlienProfile.h"

#include <algorithm>

#include "characters/BoneChainAnimator.h"
#include "characters/BrokenAlien.h"
#include "characters/ReceiverRagdoll.h"
#include "core/EffectsManager.h"
#include "core/ExtensionMethods.h"
#include "core/GameEvents.h"
#include "damage/SceneServices.h"
#include "engine/core/Clone.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RendererComponent.h"
#include "engine/routines/Invoke.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Components {

using engine::RigidBody;
using engine::RigidBodyConstraints;
using Helpers::SceneServices;
using Managers::GameEvents;

namespace {
constexpr float kLookTurnSeconds = 0.1f;
constexpr float kLookBlendSeconds = 0.1f;
}  // namespace

AlienProfile::AlienProfile() : _pointOne(0.1f), _pointTwo(0.2f), _pointFive(0.5f) {}

void AlienProfile::OnCreated() {
  // The rest rotation has to be read before any look turns the head, since StartLook blends back
  // to it.
  if (engine::Transform* bone = affectedBone.get()) _originalRotationOfHeadBone = bone->localRotation();
  myCollider = GetComponent<engine::Collider>();
  // With both flags off _action is not looked up here, and the kill methods skip an empty one.
  if (triggerAnAction || rectOnHit) _action = sceneObject()->GetComponent<Interfaces::IAction>();
}

void AlienProfile::OnEnabled() { GameEvents::HitReceive.Listen(this, &AlienProfile::LookTowardsTheTarget); }

void AlienProfile::OnDisabled() { GameEvents::HitReceive.Remove(this, &AlienProfile::LookTowardsTheTarget); }

// ------------------------------------------------------------------ helpers

RigidBody* AlienProfile::Hip() {
  // Without an assigned hip the first body in allRb takes the role and is remembered, so the order
  // of that list matters. The result is null when there is neither.
  if (!hipBone && !allRb.empty()) hipBone = allRb[0];
  return hipBone.get();
}

void AlienProfile::HoldOrAction() {
  if (dontPlayThrowActionOnGrab) {
    holdAction.Invoke();
  } else if (Interfaces::IAction* action = _action.get()) {
    action->DoAction();
  }
}

// Leaves the head wherever the stopped look had turned it, and does not switch the animator back
// on.
void AlienProfile::StopLook() {
  engine::StopRoutine(_lookRoutine);
  _lookRoutine.Reset();
}

void AlienProfile::StopTakingAim() {
  if (engine::Collider* c = myCollider.get()) c->SetEnabled(false);
}

void AlienProfile::SetAnimatorEnabled(bool on) {
  if (engine::AnimationPlayer* a = animator.get()) a->SetEnabled(on);
}

// Hands the body parts over to physics. Passing true frees the hip completely, while false keeps
// it from moving along Z, as for a held body.
void AlienProfile::EnableAllRb(bool toConstraint) {
  if (RigidBody* hip = Hip())
    hip->SetConstraints(toConstraint ? RigidBodyConstraints::None : RigidBodyConstraints::FreezePositionZ);
  int activeRagdoll = SceneServices::Layer("ActiveRagdoll");
  for (const auto& ref : allRb) {
    RigidBody* rb = ref.get();
    if (!rb) continue;
    rb->SetKinematic(false);
    if (activeRagdoll >= 0) rb->sceneObject()->SetLayer(activeRagdoll);
  }
  StopTakingAim();
  // Receivers are reset only if the object is active in the hierarchy, as the routine runs on this
  // component.
  if (sceneObject()->activeInHierarchy()) engine::StartRoutine(this, ResetAllReceiver());
}

engine::Routine AlienProfile::ResetAllReceiver() {
  co_await _pointTwo;
  // The references are resolved after the wait, because a body may have been destroyed in those
  // 0.2 seconds.
  for (const auto& ref : allRb)
    if (RigidBody* rb = ref.get())
      if (auto* receiver = rb->GetComponent<ReceiverRagdoll>()) receiver->GotHimBefore();
}

// ------------------------------------------------------------------ going down

void AlienProfile::ThrowEventOfHitting() {
  // Comes before the latch check, so a body that is already down still loses the Z freeze it may
  // have from being held.
  if (RigidBody* hip = Hip()) hip->SetConstraints(RigidBodyConstraints::None);
  if (_isKilled) return;
  _isKilled = true;
  GameEvents::HitReceive.Send(lookTarget.get());
  EnableAllRb(true);
  if (Interfaces::IAction* action = _action.get()) action->DoAction();
}

void AlienProfile::EnableOnContact() {
  if (RigidBody* hip = Hip()) hip->SetConstraints(RigidBodyConstraints::None);
  if (_isKilled) return;
  _isKilled = true;
  HoldOrAction();
  // A look still running would go on writing the head's rotation while physics moves the body, and
  // the animator would do the same for the other bones. Both stop before the parts turn dynamic.
  StopLook();
  SetAnimatorEnabled(false);
  GameEvents::HitReceive.Send(lookTarget.get());
  EnableAllRb(true);
  // Must follow EnableAllRb, which would make this body dynamic again if it is also in allRb.
  if (RigidBody* own = GetComponent<RigidBody>()) own->SetKinematic(true);
}

void AlienProfile::EnableMeWithoutThrowing() {
  HoldOrAction();
  StopLook();
  SetAnimatorEnabled(false);
  // Not a kill: no event is sent and _isKilled stays false, so a later throw or contact still
  // counts. The flag stops StartLook from switching the animator back on.
  _isHeld = true;
  EnableAllRb(false);
}

void AlienProfile::FreezeInPlace(bool toUseIce) {
  if (_isKilled) return;
  GameEvents::FreezeObject.Send();
  HoldOrAction();
  StopLook();
  SetAnimatorEnabled(false);
  _isFrozen = true;
  // If the chosen material is not set, the meshes keep the one they have and the rest of the
  // freeze goes on.
  engine::Material* look = toUseIce ? frozenMat.get() : venomMat.get();
  if (look)
    for (const auto& mesh : bodyMesh)
      if (engine::SkinnedMeshRenderer* m = mesh.get()) m->SetMaterial(look);
  if (toUseIce) {
    FreezeAllParts();
    FreezeTheHairs();
    return;
  }
  DissolveAllParts();
  FreezeTheHairs();
  if (RigidBody* hip = Hip())
    if (Managers::EffectsManager* effects = Managers::EffectsManager::Instance.get())
      if (engine::ParticleSystem* drip = effects->SpawnAcidDrippingVfxAt(hip->transform())) drip->Play();
  // The method is named by string, so renaming DissolveMe means changing this too. If the
  // character is broken during the delay, the latch makes the late call do nothing.
  engine::Invoke(this, "DissolveMe", kAcidDelay);
}

// Unlike EnableAllRb this does not touch the kinematic flag; parts without IFreezable only change
// layer.
void AlienProfile::FreezeAllParts() {
  int activeRagdoll = SceneServices::Layer("ActiveRagdoll");
  for (const auto& ref : allRb) {
    RigidBody* rb = ref.get();
    if (!rb) continue;
    if (activeRagdoll >= 0) rb->sceneObject()->SetLayer(activeRagdoll);
    if (auto* f = rb->sceneObject()->GetComponent<Interfaces::IFreezable>()) f->SetIsFreezing(true);
  }
}

void AlienProfile::DissolveAllParts() {
  int activeRagdoll = SceneServices::Layer("ActiveRagdoll");
  for (const auto& ref : allRb) {
    RigidBody* rb = ref.get();
    if (!rb) continue;
    if (activeRagdoll >= 0) rb->sceneObject()->SetLayer(activeRagdoll);
    if (auto* d = rb->sceneObject()->GetComponent<Interfaces::IDissolvable>()) d->SetIsDissolved(true);
  }
}

void AlienProfile::FreezeTheHairs() {
  for (BoneChainAnimator* chain : sceneObject()->GetComponentsInChildren<BoneChainAnimator>(false))
    if (chain->enabled()) chain->SetEnabled(false);
}

void AlienProfile::BreakItCompletely() {
  if (_isKilled) return;
  _isKilled = true;
  SceneServices::PlaySound("FreezeExplode");
  StopTakingAim();
  engine::AnimationPlayer* anim = animator.get();
  // The pose for the broken copy comes from the animated model, or from this object when there is
  // no animator.
  engine::Transform* model = anim ? anim->transform() : transform();
  if (anim) anim->sceneObject()->SetActive(false);
  GameEvents::HitReceive.Send(lookTarget.get());
  if (BrokenAlien* tmpl = brokenAlien.get()) {
    BrokenAlien* copy = engine::Instantiate(tmpl, model->position(), model->rotation());
    if (copy) {
      // World scale is matched before the copy moves under its new parent, whose own scale could
      // otherwise distort the result.
      Helpers::ExtensionMethods::SetGlobalScale(copy->transform(), model->lossyScale());
      engine::Transform* parent = useTargetParent ? targetParentForFreezeEffect.get() : transform()->parent();
      copy->transform()->SetParent(parent, true);
      copy->BreakAlien();
    }
  }
  if (Interfaces::IAction* action = _action.get()) action->DoAction();
}

void AlienProfile::DissolveMe() {
  if (_isKilled) return;
  _isKilled = true;
  StopTakingAim();
  for (const auto& d : dissolve)
    if (Dissolver* part = d.get()) part->Dissolve();
  GameEvents::HitReceive.Send(lookTarget.get());
  SceneServices::PlaySound("Dissolve");
  if (Interfaces::IAction* action = _action.get()) action->DoAction();
}

// ------------------------------------------------------------------ pulled down bodies

void AlienProfile::AttractsTowards(engine::Transform* target, float force) {
  // Runs before the null check, so the character goes down even without a target. It also has to
  // precede the forces, which do not move kinematic bodies.
  EnableAllRb(true);
  if (!target) return;
  engine::Vec3 goal = target->position();
  // The direction is normalised, so a part 1 unit away and one 5 units away are pulled equally
  // hard.
  for (const auto& ref : allRb)
    if (RigidBody* rb = ref.get()) rb->AddForce((goal - rb->position()).Normalized() * force, engine::ForceMode::Force);
}

// ------------------------------------------------------------------ looking

void AlienProfile::LookTowardsTheTarget(engine::Transform* target) {
  if (dontLook || _isFrozen) return;
  StopLook();
  // The previous look is stopped first so that two routines never turn the same head. The target
  // travels as a Ref, which lets the routine notice if it is gone after the wait.
  _lookRoutine = engine::StartRoutine(this, StartLook(engine::Ref<engine::Transform>(target)));
}

engine::Routine AlienProfile::StartLook(engine::Ref<engine::Transform> objectToLook) {
  if (_isKilled) co_return;
  SetAnimatorEnabled(false);
  co_await _pointOne;

  engine::Transform* head = affectedBone.get();
  if (!head) co_return;
  // Stopping a look routine does not end the tween it started, so an older turn could still be
  // pulling at the head.
  engine::Tweens::Kill(head);
  if (engine::Transform* target = objectToLook.get())
    engine::Tweens::LookAt(head, target->position(), kLookTurnSeconds, engine::AxisConstraint::None, engine::Vec3::Up());
  // This wait includes the 0.1 s turn, so the head rests on the target for about 0.4 s.
  co_await _pointFive;

  // The bone is fetched again after each suspension, because it may have been destroyed meanwhile.
  head = affectedBone.get();
  if (!head) co_return;
  engine::Quat from = head->localRotation();
  for (float elapsed = 0; elapsed < kLookBlendSeconds;) {
    elapsed += engine::Time::deltaTime;
    // Clamped so that the last step lands exactly on the rest rotation: with frames of 0.04 s, t
    // runs 0.4, 0.8, 1.
    float t = std::min(elapsed / kLookBlendSeconds, 1.0f);
    head->SetLocalRotation(engine::Quat::Slerp(from, _originalRotationOfHeadBone, t));
    co_await engine::NextFrame();
    head = affectedBone.get();
    if (!head) co_return;
  }

  // The state may have changed during the waits, and a body that is down, held or frozen must not
  // be animated again.
  if (_isKilled || _isHeld || _isFrozen) co_return;
  head->SetLocalRotation(_originalRotationOfHeadBone);
  if (!dontEnableTheAnimBack) SetAnimatorEnabled(true);
}

// ------------------------------------------------------------------ lists kept by other parts

void AlienProfile::AddRigidbodyInAllRb(RigidBody* rigidbody) {
  if (rigidbody) allRb.emplace_back(rigidbody);
}

void AlienProfile::AddDissolver(Dissolver* dissolver) { dissolve.emplace_back(dissolver); }

// Removes the first match only, so a part added twice stays in the list once; an unknown one
// changes nothing.
void AlienProfile::RemoveDissolver(Dissolver* dissolver) {
  auto it = std::find_if(dissolve.begin(), dissolve.end(), [&](const auto& d) { return d.get() == dissolver; });
  if (it != dissolve.end()) dissolve.erase(it);
}

void AlienProfile::AddSkinnedMesh(engine::SkinnedMeshRenderer* mesh) { bodyMesh.emplace_back(mesh); }

void AlienProfile::RemoveSkinnedMesh(engine::SkinnedMeshRenderer* mesh) {
  auto it = std::find_if(bodyMesh.begin(), bodyMesh.end(), [&](const auto& m) { return m.get() == mesh; });
  if (it != bodyMesh.end()) bodyMesh.erase(it);
}

// Skips references that no longer resolve, so the result can be shorter than bodyMesh.
std::vector<engine::SkinnedMeshRenderer*> AlienProfile::GetBodyMesh() const {
  std::vector<engine::SkinnedMeshRenderer*> out;
  for (const auto& m : bodyMesh)
    if (engine::SkinnedMeshRenderer* r = m.get()) out.push_back(r);
  return out;
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::AlienProfile;

// The flags _isKilled, _isHeld and _isFrozen are not listed, being state of the running character
// rather than of its setup.
SMK_REGISTER(AlienProfile, "Torvik.Smackaroo.Scripts.Components.AlienProfile") {
  SMK_FIELD(lookTarget);
  SMK_FIELD(affectedBone);
  SMK_FIELD(animator);
  SMK_FIELD(allRb);
  SMK_FIELD(myCollider);
  SMK_FIELD(triggerAnAction);
  SMK_FIELD(rectOnHit);
  SMK_FIELD(hipBone);
  SMK_FIELD(bodyMesh);
  SMK_FIELD(frozenMat);
  SMK_FIELD(venomMat);
  SMK_FIELD(dissolve);
  SMK_FIELD(brokenAlien);
  SMK_FIELD(useTargetParent);
  SMK_FIELD(targetParentForFreezeEffect);
  SMK_FIELD(dontLook);
  SMK_FIELD(dontPlayThrowActionOnGrab);
  SMK_FIELD(holdAction);
  SMK_FIELD(dontEnableTheAnimBack);
  SMK_METHOD(ThrowEventOfHitting);
  SMK_METHOD(BreakItCompletely);
  SMK_METHOD(EnableOnContact);
  SMK_METHOD(EnableMeWithoutThrowing);
  SMK_METHOD(FreezeInPlace);
  SMK_METHOD(DissolveMe);
}
