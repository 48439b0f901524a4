/*
 * Restores fog and ambient light to fixed values, also from a hook on World reset, and computes
 * how much surface colour the fog leaves at a distance.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

void RenderSettings::ResetToDefaults() {
  fog = false;
  fogMode = FogMode::ExponentialSquared;
  fogColor = {0.5f, 0.5f, 0.5f, 1};
  fogStartDistance = 0;
  fogEndDistance = 300;
  fogDensity = 0.01f;
  ambientLight = {0.35f, 0.37f, 0.42f, 1};
}

float RenderSettings::FogFactor(float d) {
  if (!fog) return 1;
  switch (fogMode) {
    case FogMode::Linear: {
      float span = fogEndDistance - fogStartDistance;
      // Nearly equal start and end would divide by about zero, so the fog becomes a step at the
      // start distance.
      if (std::fabs(span) < 1e-6f) return d < fogStartDistance ? 1.0f : 0.0f;
      // With start 0 and end 300, distance 75 keeps 225 / 300 = 0.75.
      return Clamp01((fogEndDistance - d) / span);
    }
    case FogMode::Exponential: return Clamp01(std::exp(-fogDensity * d));
    case FogMode::ExponentialSquared: {
      float x = fogDensity * d;
      return Clamp01(std::exp(-x * x));
    }
  }
  return 1;
}

[[maybe_unused]] static const bool kRenderSettingsReset =
    (World::Get().AddResetHook([] { RenderSettings::ResetToDefaults(); }), true);

}  // namespace engine
