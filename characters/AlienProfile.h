#pragma once
// The root of a character: it stands and animates until a weapon takes it down, then it turns
// into a ragdoll, shatters from ice or dissolves in acid. The first time it goes down it sends
// GameEvents::HitReceive(lookTarget), exactly once whatever the path:
//
//   standing --Hit on a part------------------> ragdoll            counted at once
//   standing --damaging ground contact--------> ragdoll            counted at once
//   standing --Attach on a part---------------> held               counted when released
//   held     --Release / swung contact--------> ragdoll            counted then
//   standing/held --Freeze--------------------> frozen in ice      counted when it breaks
//   frozen in ice --Hit, Attach or Freeze-----> broken (pieces)    counted then
//   standing/held/ice --ApplyAcid-------------> acid               counted 1 s later (dissolved)
//   acid --Hit within that second-------------> ragdoll            counted then; no dissolve
//
// Nothing brings a character back to standing; levels are rebuilt from their templates.
//
// While standing it turns its head towards each character that goes down (HitReceive), then
// back to its rest pose; at most one look routine runs. The waits of its routines are made once
// per character and reused.
#include <vector>

#include "characters/Dissolver.h"
#include "damage/Capabilities.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/data/CallbackList.h"
#include "engine/routines/Routine.h"

namespace engine {
class Collider;
class Material;
class SkinnedMeshRenderer;
}  // namespace engine

namespace Torvik::Smackaroo::Scripts::Components {

class BrokenAlien;

class AlienProfile : public engine::Behaviour {
  SMK_CLASS(AlienProfile, engine::Behaviour)
 public:
  AlienProfile();

  // Template fields (never written by code, except where noted).
  engine::Ref<engine::Transform> lookTarget;
  engine::Ref<engine::Transform> affectedBone;
  engine::Ref<engine::AnimationPlayer> animator;
  std::vector<engine::Ref<engine::RigidBody>> allRb;  // [0] is the hip when hipBone is not set
  engine::Ref<engine::Collider> myCollider;           // found on the root at creation
  bool triggerAnAction = false;
  bool rectOnHit = false;
  engine::Ref<engine::RigidBody> hipBone;  // or allRb[0] on first use
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> bodyMesh;
  engine::Ref<engine::Material> frozenMat;
  engine::Ref<engine::Material> venomMat;
  std::vector<engine::Ref<Dissolver>> dissolve;
  engine::Ref<BrokenAlien> brokenAlien;
  bool useTargetParent = false;
  engine::Ref<engine::Transform> targetParentForFreezeEffect;
  bool dontLook = false;
  bool dontPlayThrowActionOnGrab = false;
  engine::CallbackList holdAction;
  bool dontEnableTheAnimBack = false;

  // Run-time state.
  engine::WaitForSeconds _pointOne, _pointTwo, _pointFive;
  engine::Ref<Interfaces::IAction> _action;
  bool _isKilled = false;
  bool _isHeld = false;
  bool _isFrozen = false;
  engine::Quat _originalRotationOfHeadBone;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  void ThrowEventOfHitting();
  void BreakItCompletely();
  void EnableOnContact();
  void EnableMeWithoutThrowing();
  void FreezeInPlace(bool toUseIce);
  void DissolveMe();
  void LookTowardsTheTarget(engine::Transform* target);
  bool IsKilled() const { return _isKilled; }
  void AttractsTowards(engine::Transform* target, float force);
  void AddRigidbodyInAllRb(engine::RigidBody* rigidbody);
  void AddDissolver(Dissolver* dissolver);
  void RemoveDissolver(Dissolver* dissolver);
  void AddSkinnedMesh(engine::SkinnedMeshRenderer* mesh);
  void RemoveSkinnedMesh(engine::SkinnedMeshRenderer* mesh);
  std::vector<engine::SkinnedMeshRenderer*> GetBodyMesh() const;

  bool isHeld() const { return _isHeld; }
  bool isFrozen() const { return _isFrozen; }
  // The look routine, while it runs (tests, diagnostics).
  bool isLooking() const { return _lookRoutine.IsRunning(); }

  // Seconds from an acid freeze to the dissolve.
  static constexpr float kAcidDelay = 1.0f;

 private:
  engine::RigidBody* Hip();
  void EnableAllRb(bool toConstraint);
  void FreezeAllParts();
  void DissolveAllParts();
  void FreezeTheHairs();
  // holdAction instead of the action when the template asks for it.
  void HoldOrAction();
  void StopLook();
  void SetAnimatorEnabled(bool on);
  // The whole-body collider (on "AimLayer": it takes the aim while the character stands) goes
  // off once the character is down, whichever way it went down.
  void StopTakingAim();
  engine::Routine ResetAllReceiver();
  engine::Routine StartLook(engine::Ref<engine::Transform> objectToLook);

  engine::RoutineHandle _lookRoutine;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
