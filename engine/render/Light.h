#pragma once
// Lights: the renderer uses the brightest enabled directional light (ties: the first enabled)
// plus RenderSettings::ambientLight. Point and spot lights are kept as data and not drawn.
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class LightType : int { Spot = 0, Directional = 1, Point = 2 };
SMK_ENUM(LightType, "Engine.LightType", Spot, Directional, Point)
enum class LightShadows : int { None = 0, Hard = 1, Soft = 2 };
SMK_ENUM(LightShadows, "Engine.LightShadows", None, Hard, Soft)

class Light : public Behaviour {
  SMK_CLASS(Light, Behaviour)
 public:
  Light();
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1;
  float range = 10;
  LightShadows shadows = LightShadows::None;
  int cullingMask = -1;

  // The light the renderer shines with, or null.
  static Light* MainDirectional();
  // Direction the light travels in world space (the object's forward axis).
  Vec3 direction() const;

  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace engine
