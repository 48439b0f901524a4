/*
 * Turns a takedown into a short burst of camera noise: ApplyCameraShake sets the noise gain and
 * fills _shakeTimer, then OnFrame drains the timer and returns the gain to zero.
 */
#include "weapons/CameraShake.h"

#include "core/EffectsManager.h"
#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "engine/core/Time.h"
#include "sdk/Vibration.h"

namespace Torvik::Smackaroo::Scripts::Components {

using Managers::GameEvents;

void CameraShake::OnCreated() {
  if (engine::CameraRig* rig = cmCamera.get()) _perlin = rig->GetNoise();
  intensity = 2;
  time = 0.15f;
}

void CameraShake::OnEnabled() { GameEvents::HitReceive.Listen(this, &CameraShake::ApplyCameraShake); }

void CameraShake::OnDisabled() { GameEvents::HitReceive.Remove(this, &CameraShake::ApplyCameraShake); }

void CameraShake::ApplyCameraShake(engine::Transform*) {
  // As hard as the hit that took the character down (a punch's shakes at `intensity`).
  const Managers::EffectsManager* effects = Managers::EffectsManager::Instance.get();
  const float level = effects ? effects->ForceLevel() : 1.0f;
  // With intensity 2, a force level of 0.5 gives 2 × (0.6 + 0.2) = 1.6, and level 0 still gives
  // 1.2, so a weak hit shakes too.
  if (engine::CameraNoise* noise = _perlin.get()) noise->amplitudeGain = intensity * (0.6f + 0.4f * level);
  _shakeTimer = time;
  // The value 1 mutes the pulse, whatever the name suggests; other values let it play.
  if (Helpers::PrefsData::IsVibrationOn != 1) Vibration::VibrateSequence();
}

void CameraShake::OnFrame() {
  if (_shakeTimer > 0) _shakeTimer -= engine::Time::deltaTime;
  // Holds on idle frames too, so a gain that other code sets on this noise stage is put back to 0.
  if (_shakeTimer <= 0)
    if (engine::CameraNoise* noise = _perlin.get()) noise->amplitudeGain = 0;
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::CameraShake;
SMK_REGISTER(CameraShake, "Torvik.Smackaroo.Scripts.Components.CameraShake") {
  SMK_FIELD(intensity);
  SMK_FIELD(time);
  SMK_FIELD(cmCamera);
  SMK_FIELD(_perlin);
  SMK_FIELD(_shakeTimer);
  r.Method("ApplyCameraShake", &CameraShake::ApplyCameraShake);
}
