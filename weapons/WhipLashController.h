#pragma once
// The whip (PunchType WhipLash): seizes the body part under the finger with a whip rope, drags
// it on a spring and flings it (5 × forward) when the finger lifts, with a crack.
//
//   press    the coiled whip hides, "WhipLash", the aim marker shows, the straight whip line
//            (webLine, two points: webThrowPos to the held body or the aimed point) shows
//   held     aim (at the held body, or the base aiming ray above 200 px) and grab as the other
//            rope weapons do; the first thing the grab ray meets in a touch gets whipParticles
//   release  throwVfx at the body, the rope hides, Release(5 × forward, WhipRope), the arm and
//            the pivot turn back to rest over 0.15 s, "WhipCrack", PunchHitEvent
//
// LevelComplete drops the body without a fling and destroys the dragger: the next grab makes
// "Rigidbody dragger-" with the next number. A hit on the held body drops it too.
#include "core/ControllerBase.h"
#include "core/GameState.h"
#include "damage/Capabilities.h"
#include "engine/physics/Joints.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routines/Routine.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class WhipLashController : public ControllerBase {
  SMK_CLASS(WhipLashController, ControllerBase)
 public:
  static constexpr float AimFloor = 200;
  static constexpr float FlingForce = 5;
  static constexpr float ReturnSeconds = 0.15f;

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

  engine::Ref<engine::Transform> webThrowPos;
  engine::Ref<engine::SceneObject> whipFoldedVisual;
  engine::Ref<engine::Transform> rotationalPivot;
  engine::Ref<engine::LineRenderer> webLine;
  engine::Ref<engine::ParticleSystem> whipParticles;
  bool _playedVfx = false;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void HoldInput() override;
  void ReleaseInput() override;
  void HandleTheAimTarget() override;
  void RaycastForAiming(float bannerHeight) override;

  void ResetTheWeb(Enums::GameState state);
  void ResetTheWeb(Interfaces::IAttachable* attachable);
  void RaycastToHeldItem();
  void RaycastForHitting();
  void AddSpring(engine::Transform* hit);
  engine::Routine DragObject(engine::Ref<engine::Transform> hitTransform);

  bool IsDragging() const { return _dragRoutine.IsRunning(); }

 private:
  void OnGameAction(Enums::GameState state) { ResetTheWeb(state); }
  void OnInterCollision(Interfaces::IAttachable* attachable) { ResetTheWeb(attachable); }
  void ShowWebLine(bool show);
  void ShowFolded(bool show);
  void PlaySound(const char* name);
  void HideMarker();
  void Disconnect();
  void TurnBackToRest();

  engine::RoutineHandle _dragRoutine;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
