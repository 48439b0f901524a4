#pragma once
// The spring-loaded punching arm (PunchType Simple), the reference weapon.
//
//   press    the hint hand goes, the arm snaps back to its rest length and position (a punch
//            still under way stops at once), the aim marker shows
//   held     every frame the arm trembles (rotationalPivot takes random angles of up to
//            rotationalPower degrees), the pivot turns towards the aimed point and the
//            hitting ray measures the distance to what the arm points at
//   release  "Punch" plays, the damage collider switches on, PunchHitEvent is sent and the arm's
//            local z scale (its length) grows to that distance plus the level's distanceOffset
//            over punchingDelay (eased by scaleFrontCurve); then the length returns to rest
//            over returningDelay (scaleBackCurve), and the collider switches off once a physics
//            step has seen the end of the extension (a long frame can finish the extension
//            between two steps; the collider, swept from the last step's pose, still meets
//            what the glove reached)
//
// The arm model is built so that its local z scale is its length in world units along the
// pivot's forward axis: playerArm sits at the pivot and its mesh runs from 0 to 1 in local z.
// The damage itself is dealt by the Damage component on damageCol when it touches something.
//
// When the hitting ray met nothing during the hold there is no distance to punch to: the arm
// then reaches MissReach units. The arm starts below the eye, so its ray can meet the top of
// something in front of what the finger pressed on (a bench, a wall, a body standing before
// it); the arm then reaches on to the point the aiming ray met at the release, through what
// stood in its way, so a press on what shows always reaches it.
#include "core/ControllerBase.h"
#include "engine/tweens/AnimationCurve.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class PunchController : public ControllerBase {
  SMK_CLASS(PunchController, ControllerBase)
 public:
  static constexpr float MissReach = 6;

  engine::Ref<engine::Transform> playerArm;        // local z scale = the arm's length
  engine::Ref<engine::Transform> rotationalPivot;  // trembles while charging
  float punchingDelay = 0.15f;                     // seconds of extension
  float returningDelay = 0.25f;                    // seconds of retraction
  float rotationalPower = 2;                       // tremble amplitude, degrees
  engine::AnimationCurve scaleFrontCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  engine::AnimationCurve scaleBackCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  // Rest values, recorded on the first frame.
  float _startingScale = 1;
  engine::Quat _startRotOfPivot;
  engine::Vec3 _startPosOfArm;

  void OnFirstFrame() override;
  void OnFixedStep() override;
  void HoldInput() override;
  void ReleaseInput() override;
  void HandleTheAimTarget() override;

  // Whether the hitting ray met something during the current (or last) hold.
  bool HasPunchTarget() const { return _hitDuringHold; }

 private:
  bool _hitDuringHold = false;
  bool _aimed = false;     // the aiming ray met something on the last frame of the hold
  engine::Vec3 _aimedPoint;
  // After an extension: 1 until a physics step has run, 0 until the frame step that switches
  // the collider off, -1 when nothing is due.
  int _disarmIn = -1;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
