#pragma once
// The magic wand (PunchType MagicWand): seizes the body part under the finger with a lightning
// bolt, covers the body with a glow, drags it on a spring and flings it (2 × forward) when the
// finger lifts, or by itself once it has been held for timeToDestroyTheHeldObject.
//
//   press    the star pops (scale to starScaleAmount and a turn by animationRotationVector over
//            0.25 s, OutBack), "MagicWand", the aim marker shows, the bolt switches on
//   held     the hold limit counts down while a body is held (each grab starts it afresh);
//            then the drag cycle, with the
//            aim above 300 px (the seized body's skinned meshes get the glow), and the
//            lightning stretches from lightningBoltPos to the body or the aimed point
//   release  glow and bolt off, the star back to scale 1, the hold limit rewound, throwVfx at
//            the body, Release(2 × forward, SpiderWeb), PunchHitEvent
//
// After a fling by the hold limit nothing is grabbed for 0.2 s of real time, and the finger
// must be put down again first.
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshGlow.h"
#include "weapons/RopeWeaponController.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class MagicHandController : public RopeWeaponController {
  SMK_CLASS(MagicHandController, RopeWeaponController)
 public:
  static constexpr float AimFloor = 300;
  static constexpr float FlingForce = 2;
  static constexpr float NoGrabAfterAutoThrow = 0.2f;
  static constexpr float StarSeconds = 0.25f;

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

  MagicHandController()
      : RopeWeaponController(
            {.aimFloor = AimFloor, .flingForce = FlingForce, .flingRope = Interfaces::RopeType::SpiderWeb}) {}

  void OnCreated() override;
  void OnFirstFrame() override;
  void HoldInput() override;

  using RopeWeaponController::ResetTheWeb;
  void CheckForHoldTime();
  void AnimateWhenThrow();

 protected:
  void ShowLine(bool show) override;
  void PlaceLine(const engine::Vec3& end) override;
  void OnSeized(Interfaces::IAttachable& seized) override;
  void OnDropped(bool levelComplete) override;
  void BeforeAiming() override { CheckForHoldTime(); }
  bool MayGrab() const override { return !_isAutoThrowing; }
  void OnLifting() override;

 private:
  void GlowOff();
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
