#pragma once
// The root of every level template: the level's camera and the reach it gives the weapon.
//
// When created it fits its camera to the screen: the whole screen once ads are removed,
// otherwise everything above the bottom 8 % (the banner strip); and it takes layer 11, the
// weapon layer, out of the camera's culling mask so only the overlay camera draws the weapon.
#include "engine/core/Transform.h"

namespace Torvik::Smackaroo::Scripts::Components {

class LevelComponent : public engine::Behaviour {
  SMK_CLASS(LevelComponent, engine::Behaviour)
 public:
  static constexpr int WeaponLayer = 11;

  engine::Ref<engine::Transform> levelCameraTransforms;  // carries the level's camera
  bool keepOriginalFov = false;
  float distanceOffset = 0;  // passed to the weapon controller

  void OnCreated() override;

  engine::Transform* GetLevelCamera() const { return levelCameraTransforms.get(); }
  float GetDistanceOffset() const { return distanceOffset; }
  bool KeepOriginalFov() const { return keepOriginalFov; }
};

}  // namespace Torvik::Smackaroo::Scripts::Components
