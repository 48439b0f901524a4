#pragma once
// A lightning bolt between two transforms, drawn by the LineRenderer on the same object: a
// polyline of `segments` pieces from `start` to `end` whose inner points jump sideways by up to
// `amplitude` (most in the middle, none at the ends), with a new pattern every `refreshSeconds`
// of real time. The bolt only moves while its renderer is enabled and both ends are set; it
// uses its own random stream, so it never disturbs the game's random sequence.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class LineRenderer;

class LightningBolt : public Behaviour {
  SMK_CLASS(LightningBolt, Behaviour)
 public:
  Ref<Transform> start;
  Ref<Transform> end;
  int segments = 12;
  float amplitude = 0.15f;
  float refreshSeconds = 0.05f;

  void OnLateFrame() override;
  // Draws a new pattern between the two ends now.
  void Rebuild();

 private:
  float Jitter();  // in [-1, 1)
  float sinceRefresh_ = 1e9f;
  uint64_t rng_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace engine
