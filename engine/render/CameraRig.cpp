/*
 * Finds the camera a rig drives and shakes it by adding an offset to its local transform.
 * OnLateFrame first removes the offset held in driven_, position_ and euler_, then asks the rig
 * for its camera, samples Wave for six channels and stores what it added. The next late frame, or
 * OnDisabled, takes away just that amount, so the stored values must match what was applied.
 */
#include "engine/render/CameraRig.h"

#include <cmath>

#include "engine/core/Scratch.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

Camera* CameraRig::DrivenCamera() const {
  if (camera) return camera.get();
  static Scratch<Camera*> scratch;  // asked every frame while the camera shakes
  ScratchLease<Camera*> all(scratch);
  Camera::AllInDrawOrder(*all);
  return all->empty() ? nullptr : all->front();
}

CameraNoise* CameraRig::GetNoise() const {
  if (auto* own = GetComponent<CameraNoise>()) return own;
  return sceneObject()->GetComponentInChildren<CameraNoise>(true);
}

namespace {
// Smooth noise in [-1, 1]: three sines at unrelated rates, different for each channel.
float Wave(float t, int channel) {
  const float c = static_cast<float>(channel) * 1.618f;
  // The weights 0.5, 0.3 and 0.2 add up to 1, which keeps the sum in range.
  return (std::sin(t * 1.00f + c * 3.1f) * 0.5f + std::sin(t * 2.31f + c * 5.7f) * 0.3f +
          std::sin(t * 4.17f + c * 1.3f) * 0.2f);
}
}  // namespace

void CameraNoise::TakeBack() {
  if (Transform* t = driven_.get()) {
    t->SetLocalPosition(t->localPosition() - position_);
    // The offset was multiplied on the right, so its inverse must go on the right too.
    t->SetLocalRotation(t->localRotation() * Quat::Euler(euler_).Inverse());
  }
  driven_ = nullptr;
  position_ = {};
  euler_ = {};
}

void CameraNoise::OnLateFrame() {
  TakeBack();
  // Adding up phase, rather than multiplying total time by frequency, keeps the wave continuous
  // when frequencyGain changes. At frequency 9, gain 1 and a 1/60 s frame it grows by about 0.94
  // radians.
  phase_ += Time::deltaTime * frequency * frequencyGain * 6.2831853f;
  if (amplitudeGain == 0) return;
  CameraRig* rig = GetComponent<CameraRig>();
  if (!rig) rig = sceneObject()->GetComponentInParent<CameraRig>();
  Camera* cam = rig ? rig->DrivenCamera() : nullptr;
  if (!cam) return;
  Transform* t = cam->transform();
  const Quat rest = t->localRotation();
  // The offset along the camera's own axes, expressed in its parent's space.
  const Vec3 along{Wave(phase_, 0) * positionAmplitude.x, Wave(phase_, 1) * positionAmplitude.y,
                   Wave(phase_, 2) * positionAmplitude.z};
  position_ = rest * (along * amplitudeGain);
  euler_ = Vec3{Wave(phase_, 3) * rotationAmplitude.x, Wave(phase_, 4) * rotationAmplitude.y,
                Wave(phase_, 5) * rotationAmplitude.z} *
           amplitudeGain;
  t->SetLocalPosition(t->localPosition() + position_);
  t->SetLocalRotation(rest * Quat::Euler(euler_));
  driven_ = t;
}

void CameraNoise::OnDisabled() { TakeBack(); }

SMK_REGISTER(CameraRig, "Engine.CameraRig") { SMK_FIELD(camera); }
SMK_REGISTER(CameraNoise, "Engine.CameraNoise") {
  SMK_FIELD(amplitudeGain);
  SMK_FIELD(frequencyGain);
  SMK_FIELD(positionAmplitude);
  SMK_FIELD(rotationAmplitude);
  SMK_FIELD(frequency);
}

}  // namespace engine
