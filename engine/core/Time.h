#pragma once
// Frame time, scaled and unscaled. The world's frame loop advances it; nothing else writes it
// except timeScale (game code) and targetFrameRate.
#include <cstdint>

namespace engine {

struct Time {
  static inline float deltaTime = 0;          // scaled frame time (fixed step inside fixed steps)
  static inline float unscaledDeltaTime = 0;  // real frame time
  static inline float time = 0;               // scaled seconds since start
  static inline float unscaledTime = 0;       // real seconds since start
  static inline double realtimeSinceStartup = 0;
  static inline float fixedDeltaTime = 0.02f;
  static inline float fixedTime = 0;
  static inline float maximumDeltaTime = 1.0f / 3.0f;
  static inline float timeScale = 1;
  static inline int64_t frameCount = 0;
  static inline int targetFrameRate = -1;  // -1: as fast as the display allows
  static inline bool inFixedStep = false;

  static void Reset();
};

}  // namespace engine
