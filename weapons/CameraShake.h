#pragma once
// Shakes the camera after every takedown: HitReceive (or a direct call) turns the camera rig's
// noise up to `intensity` × (0.6 + 0.4 × the force level of the hit that frame, 1 without one:
// see EffectsManager) for `time` seconds and plays a vibration pulse unless the player
// switched vibration off. A takedown during a shake starts the time again, so several within
// `time` keep shaking until `time` after the last; each one pulses.
//
// When created it takes the rig's noise stage and sets intensity 2 and time 0.15 s, whatever
// the scene says.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraRig.h"

namespace Torvik::Smackaroo::Scripts::Components {

class CameraShake : public engine::Behaviour {
  SMK_CLASS(CameraShake, engine::Behaviour)
 public:
  float intensity = 2;
  float time = 0.15f;
  engine::Ref<engine::CameraRig> cmCamera;
  engine::Ref<engine::CameraNoise> _perlin;
  float _shakeTimer = 0;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

  // The argument is not used.
  void ApplyCameraShake(engine::Transform* transform);
};

}  // namespace Torvik::Smackaroo::Scripts::Components
