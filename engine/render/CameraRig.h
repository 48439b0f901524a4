#pragma once
// A camera rig: the object that says where a camera looks, with stages that add to it. The one
// stage there is, CameraNoise, shakes the driven camera: each late frame (after tweens and
// animation, before drawing) it takes back the offset it gave last frame and gives a new one,
// smooth noise scaled by its amplitude gain, at its frequency gain. With a gain of 0 the camera
// is back at rest, exactly where it was put.
//
// The rig drives `camera`, or, when that is none, the camera that draws first (the lowest
// depth: the base picture, with any overlay cameras drawn after it). A camera parented under
// the driven one moves with it. Something else moving the camera while the noise is on keeps
// its move: only the noise's own offset is taken back.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class Transform;
class CameraNoise;

class CameraRig : public Behaviour {
  SMK_CLASS(CameraRig, Behaviour)
 public:
  Ref<Camera> camera;  // none: the camera that draws first

  // The camera the rig drives now, or null.
  Camera* DrivenCamera() const;
  // The rig's noise stage (on its object or below it), or null.
  CameraNoise* GetNoise() const;
};

class CameraNoise : public Behaviour {
  SMK_CLASS(CameraNoise, Behaviour)
 public:
  float amplitudeGain = 1;                  // scales the whole shake; 0 is still
  float frequencyGain = 1;                  // scales how fast it shakes
  Vec3 positionAmplitude{0.03f, 0.03f, 0};  // largest offset along the camera's axes, units
  Vec3 rotationAmplitude{0.8f, 0.8f, 0.5f}; // largest turn about the camera's axes, degrees
  float frequency = 9;                      // base shakes per second

  void OnLateFrame() override;
  void OnDisabled() override;

  // The offset given this frame (tests): position in the camera's parent space, rotation as
  // local Euler degrees.
  Vec3 currentPositionOffset() const { return position_; }
  Vec3 currentRotationOffset() const { return euler_; }

 private:
  void TakeBack();
  Ref<Transform> driven_;
  Vec3 position_;
  Vec3 euler_;
  float phase_ = 0;
};

}  // namespace engine
