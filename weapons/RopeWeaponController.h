#pragma once
// What the web shooter, the whip and the magic wand share: the drag cycle. The body part (or
// prop) under the finger is seized, dragged about on a spring while the finger moves and flung
// along the controller's forward axis when the finger lifts.
//
//   held     every frame: aim (at the held body, or the base aiming ray above the weapon's
//            floor), grab what the finger is on (an IAction is done instead and blocks grabbing
//            for the rest of the touch; an IAttachable is seized and dragged by the
//            "Rigidbody dragger-" + n spring at the depth it had when seized; an IBreakable
//            breaks), and lay the weapon's line to the held body or the aimed point
//   release  throwVfx at the body, Release(flingForce × forward, flingRope), PunchHitEvent, the
//            marker and the line hide, the dragger lets go (and stays for the next grab); a
//            touch whose grab ray met only the stage leaves the miss mark where it last met it
//            (MissedTouch)
//
// LevelComplete, or a hit on the held body (InterCollisionEvent), drops it without a fling and
// ends the touch with its latch; the finger's later lift then does nothing. A hit on anything
// else leaves the touch alone, also while it holds nothing. None of these weapons shakes on
// kills.
//
// A weapon adds its press (HoldInput), its line and what it shows on the seized body; the hooks
// below run at fixed points of the shared steps.
#include "core/ControllerBase.h"
#include "core/GameState.h"
#include "damage/Capabilities.h"
#include "engine/physics/Joints.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routines/Routine.h"
#include "weapons/MissedTouch.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class RopeWeaponController : public ControllerBase {
  SMK_CLASS(RopeWeaponController, ControllerBase)
 public:
  // The numbers and kinds in which the weapons differ.
  struct Tuning {
    float aimFloor = 0;                 // the base aiming ray never goes below this, in pixels
    bool aimFloorWhileHolding = false;  // the marker on the held body keeps above the floor too
    float flingForce = 0;               // times the controller's forward axis
    Interfaces::RopeType flingRope{};   // rope kind handed to Release
    bool dragNeedsDragger = false;      // the drag ends once the dragger or the seized body is gone
  };

  float dampingAmount = 1;
  float springAmount = 50;
  float maxDistance = 0;
  engine::Ref<engine::ParticleSystem> throwVfx;
  engine::Quat _startRotOfPivot;
  engine::Vec3 _startPosOfArm;
  engine::Ref<engine::SpringJoint> _mSpringJoint;
  engine::Ref<Interfaces::IAttachable> _heldBody;
  engine::Ref<engine::RigidBody> _heldRb;
  bool _actionPerformed = false;
  int _mSpringCount = 1;

  void OnEnabled() override;
  void OnDisabled() override;
  void ReleaseInput() override;
  void HandleTheAimTarget() override;

  void ResetTheWeb(Enums::GameState state);
  void ResetTheWeb(Interfaces::IAttachable* attachable);
  void RaycastToHeldItem();
  void RaycastForHitting();
  void AddSpring(engine::Transform* hit);
  engine::Routine DragObject(engine::Ref<engine::Transform> hitTransform);

  bool IsDragging() const { return _dragRoutine.IsRunning(); }

 protected:
  explicit RopeWeaponController(const Tuning& tuning) : tuning_(tuning) {}

  // The weapon's line from the arm: shown on a press, hidden on a lift and on the resets.
  virtual void ShowLine(bool show) = 0;
  // Lays the line, every frame of a hold, to `end`: the held body, or else the hitting point.
  virtual void PlaceLine(const engine::Vec3& end) = 0;
  // A body was just seized (before its spring is made).
  virtual void OnSeized(Interfaces::IAttachable& seized) = 0;
  // The held body was dropped without a fling, at LevelComplete or by a hit on it.
  virtual void OnDropped(bool levelComplete) = 0;
  // Before anything else in a frame of the hold.
  virtual void BeforeAiming() {}
  // Whether the grab ray is cast in this frame of the hold.
  virtual bool MayGrab() const { return true; }
  // The grab ray met something (before its capabilities are looked at).
  virtual void OnRayHit() {}
  // The finger lifted: first of all, then once the action latch is cleared.
  virtual void OnLifting() {}
  virtual void OnLifted() {}
  // Flings the held body, if any is alive.
  virtual void Fling();

  // The no-argument reset: drops the body, plays "Punch", hides marker and line, lets go.
  void ResetTheWeb();
  // The tail of a press: the aim marker shows, the hold begins, the line shows.
  void StartHold();
  void PlaySound(const char* name);
  void HideMarker();
  void Disconnect();

 private:
  void OnGameAction(Enums::GameState state) { ResetTheWeb(state); }
  void OnInterCollision(Interfaces::IAttachable* attachable) { ResetTheWeb(attachable); }
  void ForgetHeld();
  // Forgets the held body without a fling, ends the hold, hides the marker, lets go.
  void Drop();

  const Tuning tuning_;
  engine::RoutineHandle _dragRoutine;
  MissedTouch _missed;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
