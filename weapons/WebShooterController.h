#pragma once
// The web shooter (PunchType SpiderMan): seizes the body part under the finger with a web,
// drags it on a spring while the finger moves and flings it along the controller's forward
// axis (5 × forward) when the finger lifts.
//
//   press    "Shoot", "WebThrow", the arm back at rest, the aim marker shows and shrinks to 0.3
//   held     every frame: aim (at the held body, or the base aiming ray above 250 px), grab
//            what the finger is on (an IAction is done instead and blocks grabbing for the rest
//            of the touch; an IAttachable is seized, shows its web and is dragged by the
//            "Rigidbody dragger-" + n spring at the depth it had when seized; an IBreakable
//            breaks), and bend the web line (LineSmooth) by the finger's movement
//   release  throwVfx at the body, "Idle", Release(5 × forward, SpiderWeb), PunchHitEvent
//
// A hit on the held body (InterCollisionEvent) or LevelComplete drops it without a fling; the
// finger's later lift then does nothing. The web shooter never shakes on kills.
#include "core/ControllerBase.h"
#include "core/GameState.h"
#include "damage/Capabilities.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/physics/Joints.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routines/Routine.h"
#include "weapons/LineSmooth.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class WebShooterController : public ControllerBase {
  SMK_CLASS(WebShooterController, ControllerBase)
 public:
  static constexpr float AimFloor = 250;
  static constexpr float FlingForce = 5;
  static inline const int Idle = engine::AnimationPlayer::StringToHash("Idle");
  static inline const int Shoot = engine::AnimationPlayer::StringToHash("Shoot");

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

  engine::Ref<engine::Transform> playerArm;
  engine::Ref<engine::Transform> webThrowPos;
  engine::Ref<engine::AnimationPlayer> punchAnim;
  engine::Ref<Components::LineSmooth> lineCurve;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void HoldInput() override;
  void ReleaseInput() override;
  void HandleTheAimTarget() override;

  void ResetTheWeb(Enums::GameState state);
  void ResetTheWeb(Interfaces::IAttachable* attachable);
  void ResetTheWeb();
  void RaycastToHeldItem();
  void RaycastForHitting();
  void AddSpring(engine::Transform* hit);
  engine::Routine DragObject(engine::Ref<engine::Transform> hitTransform);

  bool IsDragging() const { return _dragRoutine.IsRunning(); }

 private:
  void OnGameAction(Enums::GameState state) { ResetTheWeb(state); }
  void OnInterCollision(Interfaces::IAttachable* attachable) { ResetTheWeb(attachable); }
  void ShowWebLine(bool show);
  void Animate(int trigger);
  void PlaySound(const char* name);
  void HideMarker();
  void Disconnect();

  engine::RoutineHandle _dragRoutine;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
