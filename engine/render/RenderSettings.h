#pragma once
// Scene look: fog and ambient light. Process-wide; a World reset restores the defaults.
//   Linear:             f = (end - d) / (end - start)
//   Exponential:        f = exp(-density * d)
//   ExponentialSquared: f = exp(-(density * d)^2)
// with d the distance from the camera and f the share of the surface colour kept.
#include "engine/core/Reflection.h"

namespace engine {

// Numbers as the templates store them.
enum class FogMode : int { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
SMK_ENUM(FogMode, "Engine.FogMode", Linear, Exponential, ExponentialSquared)

struct RenderSettings {
  static inline bool fog = false;
  static inline FogMode fogMode = FogMode::ExponentialSquared;
  static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
  static inline float fogStartDistance = 0;
  static inline float fogEndDistance = 300;
  static inline float fogDensity = 0.01f;
  static inline Color ambientLight{0.35f, 0.37f, 0.42f, 1};

  static void ResetToDefaults();
  // Share of the surface colour kept at distance d (1 with fog off).
  static float FogFactor(float distance);
};

}  // namespace engine
