#pragma once
// A pair of nails and an item that grows, driven by level animations and callback lists: each
// operation turns one nail to one of four local rotations; ScaleItem grows the item while its
// x scale is not above maxScale (so it can end one increment past it).
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions {

class GrassNailProfile : public engine::Behaviour {
  SMK_CLASS(GrassNailProfile, engine::Behaviour)
 public:
  static constexpr float kHitSeconds = 0.2f;
  static constexpr float kDropSeconds = 0.7f;

  engine::Ref<engine::Transform> firstNail;
  engine::Ref<engine::Transform> secondNail;
  engine::Ref<engine::Transform> itemToScale;
  engine::Vec3 scaleIncrement;
  float maxScale = 1;
  engine::Vec3 vectorOne;
  engine::Vec3 vectorTwo;
  engine::Vec3 vectorThree;
  engine::Vec3 vectorFour;

  void FirstHit();
  void SecondHit();
  void FirstDrop();
  void SecondDrop();
  void ScaleItem();
  void ForceHit();
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions
