#pragma once
// The magic wand (PunchType MagicWand): seizes the body part under the finger with a lightning
// bolt, covers the body with a glow, drags it on a spring and flings it (2 × forward) when the
// finger lifts, or by itself once it has been held for timeToDestroyTheHeldObject.
//
//   press    the star pops (scale to starScaleAmount and a turn by animationRotationVector over
//            0.25 s, OutBack), "MagicWand", the aim marker shows, the bolt switches on
//   held     the hold limit counts down while a body is held; aim (at the held body, or the
//            base aiming ray above 300 px), grab as the other rope weapons do (the seized
//            body's skinned meshes get the glow) and stretch the lightning from
//            lightningBoltPos to the body or the aimed point
//   release  glow and bolt off, the star back to scale 1, the hold limit rewound, throwVfx at
//            the body, Release(2 × forward, SpiderWeb), PunchHitEvent
//
// After a fling by the hold limit nothing is grabbed for 0.2 s of real time, and the finger
// must be put down again first.
#include "core/ControllerBase.h"
#include "core/GameState.h"
#include "damage/Capabilities.h"
#include "engine/physics/Joints.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshGlow.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routines/Routine.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class MagicHandController : public ControllerBase {
  SMK_CLASS(MagicHandController, ControllerBase)
 public:
  static constexpr float AimFloor = 300;
  static constexpr float FlingForce = 2;
  static constexpr float NoGrabAfterAutoThrow = 0.2f;
  static constexpr float StarSeconds = 0.25f;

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

  engine::Ref<engine::Transform> lightningBoltPos;
  engine::Ref<engine::LineRenderer> lightningBolt;
  engine::Ref<engine::Transform> lightningStart;
  engine::Ref<engine::Transform> lightningEnd;
  float timeToDestroyTheHeldObject = 2;
  engine::Ref<engine::MeshGlow> meshRenderUpdaterPrefab;
  engine::Ref<engine::Transform> starPivot;
  float starScaleAmount = 1.5f;
  engine::Vec3 animationRotationVector{0, 0, 360};
  bool _isAutoThrowing = false;
  float _curHeldTimer = 0;

  void OnCreated() override;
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
  void CheckForHoldTime();
  void AnimateWhenThrow();

  bool IsDragging() const { return _dragRoutine.IsRunning(); }

 private:
  void OnGameAction(Enums::GameState state) { ResetTheWeb(state); }
  void OnInterCollision(Interfaces::IAttachable* attachable) { ResetTheWeb(attachable); }
  void ShowBolt(bool show);
  void GlowOff();
  void PlaySound(const char* name);
  void HideMarker();
  void Disconnect();

  engine::RoutineHandle _dragRoutine;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
