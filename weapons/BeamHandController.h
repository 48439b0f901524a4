#pragma once
// What the freezer hand and the acid hand share: a beam sprayed from the hand for as long as
// the finger is down, aimed through the pointer every frame and applied to whatever it meets.
//
//   press    the spray (iceVfx) plays, the hand's sound, the hint hand goes, the aim marker
//            shows, the beam (lightningBolt) switches on
//   held     every frame: the aiming ray turns the hand (never below the banner floor), then the
//            hitting ray from the camera through the pointer (no floor) treats what it meets,
//            again on every frame (there is no latch): an IAction acts, the hand's own
//            capability is applied (ApplyTo), an IBreakable breaks, an IProp is pushed along
//            the ray and given the hand's material; the beam's ends follow the hand and the
//            last hit point
//   release  the spray stops, the beam goes off, PunchHitEvent is sent, the marker hides; a
//            hold whose beam met only the stage leaves the miss mark where it last met it
//            (MissedTouch)
//
// A level completion in mid-spray (ResetTheWeb(GameState) on LevelComplete) stops the spray
// and the beam and clears the hold without PunchHitEvent; the later lift then does nothing.
// The hands never shake on kills: their enabling step registers only the level-state handler.
#include "core/ControllerBase.h"
#include "core/GameState.h"
#include "damage/NodeCapabilities.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "weapons/MissedTouch.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class BeamHandController : public ControllerBase {
  SMK_CLASS(BeamHandController, ControllerBase)
 public:
  engine::Ref<engine::Transform> lightningBoltPos;   // where the beam leaves the hand
  engine::Ref<engine::LineRenderer> lightningBolt;   // the beam; on only while the finger is down
  engine::Ref<engine::Transform> lightningStart;     // the beam's two ends
  engine::Ref<engine::Transform> lightningEnd;
  engine::Ref<engine::ParticleSystem> iceVfx;        // the spray at the hand
  engine::Quat _startRotOfPivot;
  engine::Vec3 _startPosOfArm;
  bool _actionPerformed = false;  // the beam met an IAction during this hold
  bool _isAutoThrowing = false;

  void OnFirstFrame() override;  // the beam goes off, then the base first-frame step
  void OnEnabled() override;
  void OnDisabled() override;
  void HoldInput() override;
  void ReleaseInput() override;
  void HandleTheAimTarget() override;

  // The hitting ray of this frame and what it meets.
  void RaycastForHitting();
  // Handler of GameActionEvent: acts on LevelComplete only.
  void ResetTheWeb(Enums::GameState state);
  void ResetTheWeb(Interfaces::IAttachable* attachable);
  void ResetTheWeb();

 protected:
  // The hand's sound on a press.
  virtual const char* SprayingSound() const = 0;
  // The material handed to props under the beam.
  virtual engine::Material* PropMaterial() const = 0;
  // The hand's own capability on the node under the beam (called for every node it meets).
  virtual void ApplyTo(const Helpers::NodeCapabilities& caps) = 0;
  // Hooks of the finger lift and of the resets (the freezer forgets and logs).
  virtual void OnLifted() {}
  virtual void OnReset(int which) { (void)which; }

  void StopBeam();

 private:
  MissedTouch _missed;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
