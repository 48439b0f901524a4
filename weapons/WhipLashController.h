#pragma once
// The whip (PunchType WhipLash): seizes the body part under the finger with a whip rope, drags
// it on a spring and flings it (5 × forward) when the finger lifts, with a crack.
//
//   press    the coiled whip hides, "WhipLash", the aim marker shows, the straight whip line
//            (webLine, two points: webThrowPos to the held body or the aimed point) shows
//   held     the drag cycle, with the aim above 200 px; the first thing the grab ray meets in
//            a touch gets whipParticles, the seized body shows the whip rope
//   release  throwVfx at the body, the rope hides, Release(5 × forward, WhipRope), the arm and
//            the pivot turn back to rest over 0.15 s, "WhipCrack", PunchHitEvent
//
// LevelComplete drops the body without a fling and destroys the dragger: the next grab makes
// "Rigidbody dragger-" with the next number. A hit on the held body drops it too. Either drop
// ends the touch, so the next one strikes with whipParticles again. The drag ends as soon as
// the dragger or the seized body is gone.
#include "engine/render/LineRenderer.h"
#include "weapons/RopeWeaponController.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class WhipLashController : public RopeWeaponController {
  SMK_CLASS(WhipLashController, RopeWeaponController)
 public:
  static constexpr float AimFloor = 200;
  static constexpr float FlingForce = 5;
  static constexpr float ReturnSeconds = 0.15f;

  engine::Ref<engine::Transform> webThrowPos;
  engine::Ref<engine::SceneObject> whipFoldedVisual;
  engine::Ref<engine::Transform> rotationalPivot;
  engine::Ref<engine::LineRenderer> webLine;
  engine::Ref<engine::ParticleSystem> whipParticles;
  bool _playedVfx = false;

  WhipLashController()
      : RopeWeaponController({.aimFloor = AimFloor,
                              .flingForce = FlingForce,
                              .flingRope = Interfaces::RopeType::WhipRope,
                              .dragNeedsDragger = true}) {}

  void OnFirstFrame() override;
  void HoldInput() override;
  void RaycastForAiming(float bannerHeight) override;

 protected:
  void ShowLine(bool show) override;
  void PlaceLine(const engine::Vec3& end) override;
  void OnSeized(Interfaces::IAttachable& seized) override;
  void OnDropped(bool levelComplete) override;
  void OnRayHit() override;
  void OnLifted() override;
  void Fling() override;

 private:
  void ShowFolded(bool show);
  void TurnBackToRest();
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
