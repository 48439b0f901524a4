#pragma once
// Base of every weapon controller.
//
// First cut: the values the level flow sets for each level (camera, reach, pivot placement
// and rest orientation) and the weapon kind. Touch handling, aiming and hitting rays come with
// the input work.
#include "core/PunchType.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class ControllerBase : public engine::Behaviour {
  SMK_CLASS(ControllerBase, engine::Behaviour)
 public:
  Enums::PunchType controllerType = Enums::PunchType::Simple;
  engine::Ref<engine::Camera> mainCam;          // the level's camera once a level is shown
  engine::Ref<engine::Transform> lookingPivot;  // parented to the level camera by the level flow
  engine::Vec3 positionVector;                  // local position of lookingPivot under the level camera
  engine::Vec3 rotationVector;                  // local Euler angles of lookingPivot there
  engine::Quat PivotRotation;                   // world rotation of lookingPivot at rest
  bool IsMouseDown = false;
  float distanceOffset = 0;                     // extra reach given by the level

  virtual void HoldInput() {}
  virtual void ReleaseInput() {}
  virtual void HandleTheAimTarget() {}

  void SetAimingCamera(engine::Camera* cam) { mainCam = cam; }
  engine::Transform* GetTheControllingPivot() const { return lookingPivot.get(); }
  Enums::PunchType GetControllerType() const { return controllerType; }
  engine::Vec3 GetPositionVector() const { return positionVector; }
  engine::Vec3 GetRotationVector() const { return rotationVector; }
  // Records the pivot's current world rotation as its rest orientation.
  void CalculateRotation();
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
