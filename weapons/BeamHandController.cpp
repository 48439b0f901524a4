/*
 * Drives a spraying hand through one hold: the press switches the effects on and sets IsMouseDown,
 * the frame step works only while that flag is set, and the lift or a reset clears it. HittingData
 * links the two halves of a frame, since the hitting ray fills it and the beam's far end is then
 * placed from it. Subclasses supply the sound, the prop material and the effect through virtual
 * calls.
 */
#include "weapons/BeamHandController.h"

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "engine/platform/Input.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

using Managers::GameEvents;

void BeamHandController::OnFirstFrame() {
  if (engine::LineRenderer* bolt = lightningBolt.get()) bolt->SetEnabled(false);
  ControllerBase::OnFirstFrame();
}

// The event's handler type picks the GameState overload out of the three; OnDisabled has to name
// the same one to undo this.
void BeamHandController::OnEnabled() { GameEvents::GameActionEvent.Listen(this, &BeamHandController::ResetTheWeb); }

void BeamHandController::OnDisabled() { GameEvents::GameActionEvent.Remove(this, &BeamHandController::ResetTheWeb); }

void BeamHandController::HoldInput() {
  if (engine::ParticleSystem* spray = iceVfx.get()) spray->Play();
  if (Managers::AudioManager* audio = AudioManager.get()) audio->PlaySound(SprayingSound());
  if (engine::SceneObject* hand = handIcon.get()) hand->SetActive(false);
  if (engine::Transform* marker = target.get()) marker->sceneObject()->SetActive(true);
  IsMouseDown = true;
  _missed.Begin();
  if (engine::LineRenderer* bolt = lightningBolt.get()) bolt->SetEnabled(true);
}

// The hitting ray runs before the ends are placed, so the far end shows this frame's hit; on a
// miss it stays at the last point.
void BeamHandController::HandleTheAimTarget() {
  if (!IsMouseDown || !mainCam) return;
  RaycastForAiming(DefaultBannerHeight);
  RaycastForHitting();
  if (engine::Transform* start = lightningStart.get())
    if (engine::Transform* from = lightningBoltPos.get()) start->SetPosition(from->position());
  if (engine::Transform* end = lightningEnd.get()) end->SetPosition(HittingData.point);
}

void BeamHandController::RaycastForHitting() {
  engine::Camera* cam = mainCam.get();
  if (!cam) return;
  const engine::Ray ray = cam->ScreenPointToRay(engine::Input::mousePosition());
  if (!engine::Physics::Raycast(ray, RayLength, static_cast<uint32_t>(hittingLayer), HittingData)) return;
  engine::Collider* collider = HittingData.collider.get();
  if (!collider) return;
  _missed.Met(HittingData);
  const Helpers::NodeCapabilities caps = Helpers::NodeCapabilities::Of(collider->sceneObject());
  if (Interfaces::IAction* action = caps.action()) {
    action->DoAction();
    _actionPerformed = true;
  }
  // Called even for a node with no special capability, which is how the freezer learns that the
  // beam has moved onto something it cannot freeze. The checks around it are independent, so one
  // node may act, break and be pushed in the same frame.
  ApplyTo(caps);
  if (Interfaces::IBreakable* breakable = caps.breakable()) breakable->Break();
  if (Interfaces::IProp* prop = caps.prop()) {
    prop->Interact(ray.direction);
    // Interact may have taken the prop away.
    if (Interfaces::IProp* still = caps.prop()) still->Freeze(PropMaterial());
  }
}

void BeamHandController::ReleaseInput() {
  if (engine::ParticleSystem* spray = iceVfx.get()) spray->Stop();
  OnLifted();
  if (engine::LineRenderer* bolt = lightningBolt.get()) bolt->SetEnabled(false);
  _actionPerformed = false;
  IsMouseDown = false;
  _missed.End();
  GameEvents::PunchHitEvent.Send();
  if (engine::Transform* marker = target.get()) marker->sceneObject()->SetActive(false);
}

// Shared by the three resets. It leaves the spray to its callers, and calls Begin where a lift
// calls End, so a hold that is cut off is not concluded as a miss.
void BeamHandController::StopBeam() {
  IsMouseDown = false;
  _missed.Begin();
  if (engine::Transform* marker = target.get()) marker->sceneObject()->SetActive(false);
  if (engine::LineRenderer* bolt = lightningBolt.get()) bolt->SetEnabled(false);
}

void BeamHandController::ResetTheWeb(Enums::GameState state) {
  if (state != Enums::GameState::LevelComplete) return;
  if (engine::ParticleSystem* spray = iceVfx.get()) spray->Stop();
  StopBeam();
  // The number tells the hook which overload ran; FreezeController uses it as an index into three
  // log lines, so it must stay within 0 to 2.
  OnReset(0);
}

void BeamHandController::ResetTheWeb(Interfaces::IAttachable*) {
  if (engine::ParticleSystem* spray = iceVfx.get()) spray->Stop();
  StopBeam();
  OnReset(1);
}

void BeamHandController::ResetTheWeb() {
  if (Managers::AudioManager* audio = AudioManager.get()) audio->PlaySound("Punch");
  StopBeam();
  OnReset(2);
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers

using Torvik::Smackaroo::Scripts::Systems::Controllers::BeamHandController;
SMK_REGISTER(BeamHandController, "Torvik.Smackaroo.Scripts.Systems.Controllers.BeamHandController") {
  SMK_FIELD(lightningBoltPos);
  SMK_FIELD(lightningBolt);
  SMK_FIELD(lightningStart);
  SMK_FIELD(lightningEnd);
  SMK_FIELD(iceVfx);
  SMK_FIELD(_startRotOfPivot);
  SMK_FIELD(_startPosOfArm);
  SMK_FIELD(_actionPerformed);
  SMK_FIELD(_isAutoThrowing);
}
