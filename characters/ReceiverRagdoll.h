#pragma once
// One body part of a character: what the weapons reach. It frees the part, pushes it and tells
// its character (AlienProfile) to go down; it also carries the part's rope visuals.
//
// Hit(direction): on a character frozen in ice the hit shatters it instead. Otherwise the part
// turns dynamic and is pushed by direction × data.pushForce (× multiplierAmount, or along
// customerDirection, as the template says); from 0.2 s after the character went down every hit
// adds direction × data.afterDeathPunchForce first. Every hit sends InterCollisionEvent(this).
// A weapon's hit, and a body knocked into a standing one, also show through the effects
// manager (flash, hit-stop, force of the particles and shake) before the character goes down.
//
// Release (a rope lets go): the hit's push goes to the whole body alike, every part's velocity
// changing by push / the body's mass, and a body that was only held gets no after-death push.
//
// Contacts: a part touching another character's part hits it backwards, away from the player
// (0, 0, 1), unless
// dontDamageOther; a part swung by a rope also hits it and comes loose, dontDamageOther or not.
// A part that is not held breaks what is breakable. A part landing on a "Ground" node faster
// than 5 units per second plays "BodyHit" there.
#include "characters/RagdollData.h"
#include "damage/Capabilities.h"
#include "engine/core/SceneObject.h"

namespace engine {
class AnimationPlayer;
}

namespace Torvik::Smackaroo::Scripts::Components {

class AlienProfile;

class ReceiverRagdoll : public engine::Behaviour,
                        public Interfaces::IHitAble,
                        public Interfaces::IAttachable,
                        public Interfaces::IFreezable,
                        public Interfaces::IDissolvable {
  SMK_CLASS(ReceiverRagdoll, engine::Behaviour)
 public:
  engine::Ref<engine::AnimationPlayer> myAnimator;
  engine::Ref<AlienProfile> alienProfile;
  engine::Ref<ScriptableData::RagdollData> data;
  bool useForceMultiplier = false;
  bool dontDamageOther = false;
  bool useCustomForceDirection = false;
  engine::Ref<engine::SceneObject> webRope;
  engine::Ref<engine::SceneObject> whipRope;
  engine::Ref<engine::SceneObject> ropeScar;
  float multiplierAmount = 1;
  engine::Vec3 customerDirection;

  engine::Ref<engine::RigidBody> _myRb;
  bool _isHitBefore = false;
  engine::Vec3 _localScaleOfWeb;
  engine::Vec3 _localScaleOfWhip;

  void OnCreated() override;
  void OnContactBegin(const engine::Collision& collision) override;

  // Capabilities, in slot order.
  void Hit(engine::Vec3 direction) override;
  engine::RigidBody* Attach() override;
  std::vector<engine::SkinnedMeshRenderer*> GetTheAttachedMesh() override;
  void Release(engine::Vec3 direction, Interfaces::RopeType type) override;
  void ShowTheAttachedRope(bool val, Interfaces::RopeType type) override;
  void SetIsFreezing(bool value) override { isFreezing_ = value; }
  engine::SceneObject* Freeze() override;
  void SetIsDissolved(bool value) override { isDissolved_ = value; }
  void ApplyAcid() override;

  engine::RigidBody* rb() const;
  engine::Ref<engine::RigidBody> rbRef() const { return _myRb; }
  void SetRb(engine::Ref<engine::RigidBody>) {}  // writing the part's body does nothing
  bool IsAttached() const { return isAttached_; }
  void SetIsAttached(bool value) { isAttached_ = value; }
  bool IsFreezing() const { return isFreezing_; }
  bool IsDissolved() const { return isDissolved_; }
  void DissolveTheItem();
  void BreakTheAlien();
  void GotHimBefore() { _isHitBefore = true; }

  // Speed above which a part landing on the ground plays "BodyHit" (units per second).
  static constexpr float kBodyHitSpeed = 5;

 private:
  // The flash, hit-stop and force of the hit, through the scene's effects.
  void ShowTheHit(float impulse, bool takesDown);
  void ThrowWholeBody(AlienProfile& profile, engine::Vec3 push);
  float PushForce() const;
  float AfterDeathForce() const;

  bool isAttached_ = false;
  bool isFreezing_ = false;
  bool isDissolved_ = false;
  bool bodyContact_ = false;  // the hit under way comes from another body touching this part
  bool flinging_ = false;     // the hit under way is a rope letting the body go
};

}  // namespace Torvik::Smackaroo::Scripts::Components
