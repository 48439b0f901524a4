#pragma once
// Base of every weapon controller: turns the player's one finger into three calls and keeps
// the aiming and hitting rays.
//
// Every frame while the controller's object is active (the per-frame input step):
//   1. pointer went down this frame, on the play area, and no debug blocker: HoldInput()
//   2. pointer went up this frame while a hold is in progress (IsMouseDown): ReleaseInput()
//   3. HandleTheAimTarget()
// The base HoldInput, ReleaseInput and HandleTheAimTarget do nothing; a weapon sets
// IsMouseDown in its HoldInput and clears it in its ReleaseInput. Because the release needs
// IsMouseDown, a press that began on a button (the play area never saw it) releases nothing.
//
// The level flow sets mainCam, distanceOffset and the pivot's placement for each level and
// then calls CalculateRotation() to record the rest orientation (PivotRotation).
//
// Overriding: the enabling and disabling steps register ShakeThePunch on HitReceive; a weapon
// that must not shake on kills replaces them entirely (and registers its own handlers there).
// A weapon's first-frame step must call ControllerBase::OnFirstFrame(). The per-frame input
// step and the destruction step are not meant to be replaced.
//
// Destroying any controller (the scene is unloaded or reloaded) kills every running tween and
// delayed call without completing them.
#include <type_traits>

#include "core/InputHandling.h"
#include "core/PunchType.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Managers {
class AudioManager;
}

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class ControllerBase : public engine::Behaviour {
  SMK_CLASS(ControllerBase, engine::Behaviour)
 public:
  // How far the aiming and hitting rays reach.
  static constexpr float RayLength = 700;
  // The banner strip at the bottom of the screen that the aim never enters, in pixels.
  static constexpr float DefaultBannerHeight = 300;

  Enums::PunchType controllerType = Enums::PunchType::Simple;
  engine::Ref<engine::Camera> mainCam;                 // the level's camera once a level is shown
  engine::Ref<engine::Transform> lookingPivot;         // turned towards the aim point
  engine::Ref<engine::Transform> hittingRayPoint;      // origin and direction of the hitting ray
  engine::Ref<Components::InputHandling> inputHandling;  // the play-area surface
  engine::Ref<engine::SceneObject> handIcon;           // hint hand, hidden by the first hold
  engine::Ref<engine::Transform> target;               // aim marker, in screen space
  int aimingLayer = 0;                                 // layer mask of the aiming ray
  int hittingLayer = 0;                                // layer mask of the hitting ray
  engine::Ref<engine::Collider> damageCol;             // enabled only while striking
  engine::Vec3 positionVector;                         // pivot's local position under the level camera
  engine::Vec3 rotationVector;                         // pivot's local Euler angles there
  engine::RaycastHit _aimingData;                      // last hit of the aiming ray
  engine::RaycastHit HittingData;                      // last hit of the hitting ray
  engine::Quat PivotRotation;                          // pivot's world rotation at rest
  bool IsMouseDown = false;                            // a hold is in progress
  float distanceOffset = 0;                            // extra reach given by the level
  engine::Ref<Managers::AudioManager> AudioManager;    // taken on the first frame

  // Virtual operations, in slot order.
  void OnEnabled() override;     // enabling step: ShakeThePunch on HitReceive
  void OnDisabled() override;    // disabling step: removes it
  void OnFirstFrame() override;  // hides the marker, takes the main camera and the sound manager
  virtual void HoldInput() {}
  virtual void ReleaseInput() {}
  virtual void HandleTheAimTarget() {}
  // Casts the aiming ray through the pointer, never lower on the screen than bannerHeight
  // pixels. On a hit: the marker goes to that screen point and the pivot faces the hit point;
  // on a miss both keep their last placement.
  virtual void RaycastForAiming(float bannerHeight);

  // The per-frame input step and the destruction step.
  void OnFrame() final;
  void OnDestroyed() final;

  // Handler of HitReceive: shakes the pivot's position when the tunable ToShakePunch is on.
  void ShakeThePunch(engine::Transform* killed);
  void SetAimingCamera(engine::Camera* cam) { mainCam = cam; }
  engine::Transform* GetTheControllingPivot() const { return lookingPivot.get(); }
  Enums::PunchType GetControllerType() const { return controllerType; }
  engine::Vec3 GetPositionVector() const { return positionVector; }
  engine::Vec3 GetRotationVector() const { return rotationVector; }
  // Records the pivot's current world rotation as its rest orientation.
  void CalculateRotation();

  // Whether an engine object still exists: false for none and once it was destroyed. Asked
  // through a reference or a handle (slot and generation), never through a pointer, so the
  // answer never reads the object: a destroyed object's memory may already hold another one.
  template <class T>
  static bool IsAlive(const engine::Ref<T>& ref) {
    return ref.get() != nullptr;
  }
  static bool IsAlive(engine::Handle handle) { return engine::Object::Resolve(handle) != nullptr; }
  static bool IsAlive(std::nullptr_t) { return false; }
  // A pointer that may point at an engine object is refused: take a Ref<T> while it is alive.
  template <class T>
    requires(std::is_base_of_v<engine::Object, T> || std::is_polymorphic_v<T>)
  static bool IsAlive(T* object) = delete;
  // Anything else is no engine object and has no destruction to ask about: alive unless none.
  template <class T>
    requires(!std::is_base_of_v<engine::Object, T> && !std::is_polymorphic_v<T>)
  static bool IsAlive(const T* object) {
    return object != nullptr;
  }

 protected:
  // The hitting ray: from hittingRayPoint along its forward axis, into HittingData.
  bool CastHittingRay();

  // A ray cast that reaches the part under the finger. A collider whose object holds colliders
  // of its own further down (a standing character's whole-body capsule around its thin limbs)
  // stands in for them: the ray goes on to the first of them it meets, or, meeting none (the
  // gap between two legs), on past it to whatever lies behind. On a miss `hit` keeps its value.
  static bool CastToPart(const engine::Ray& ray, float maxDistance, uint32_t layerMask, engine::RaycastHit& hit);

 private:
  engine::TweenHandle _shake;  // the running kill shake, if any
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
