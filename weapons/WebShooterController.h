#pragma once
// The web shooter (PunchType SpiderMan): seizes the body part under the finger with a web,
// drags it on a spring while the finger moves and flings it along the controller's forward
// axis (5 × forward) when the finger lifts.
//
//   press    "Shoot", "WebThrow", the arm back at rest, the aim marker shows and shrinks to 0.3
//   held     the drag cycle, with the aim above 250 px (the marker on a held body too); the
//            seized body shows its web, and the web line (LineSmooth) reaches to it or to the
//            aimed point and bends by the finger's movement
//   release  throwVfx at the body, "Idle", Release(5 × forward, SpiderWeb), PunchHitEvent
//
// A hit on the held body (InterCollisionEvent) or LevelComplete drops it without a fling; the
// finger's later lift then does nothing. The web shooter never shakes on kills.
#include "engine/animation/AnimationPlayer.h"
#include "weapons/LineSmooth.h"
#include "weapons/RopeWeaponController.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class WebShooterController : public RopeWeaponController {
  SMK_CLASS(WebShooterController, RopeWeaponController)
 public:
  static constexpr float AimFloor = 250;
  static constexpr float FlingForce = 5;
  static inline const int Idle = engine::AnimationPlayer::StringToHash("Idle");
  static inline const int Shoot = engine::AnimationPlayer::StringToHash("Shoot");

  engine::Ref<engine::Transform> playerArm;
  engine::Ref<engine::Transform> webThrowPos;
  engine::Ref<engine::AnimationPlayer> punchAnim;
  engine::Ref<Components::LineSmooth> lineCurve;

  WebShooterController()
      : RopeWeaponController({.aimFloor = AimFloor,
                              .aimFloorWhileHolding = true,
                              .flingForce = FlingForce,
                              .flingRope = Interfaces::RopeType::SpiderWeb}) {}

  void OnFirstFrame() override;
  void HoldInput() override;

  using RopeWeaponController::ResetTheWeb;
  void ResetTheWeb();

 protected:
  void ShowLine(bool show) override;
  void PlaceLine(const engine::Vec3& end) override;
  void OnSeized(Interfaces::IAttachable& seized) override;
  void OnDropped(bool levelComplete) override;
  void OnLifted() override { Animate(Idle); }

 private:
  void Animate(int trigger);
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
