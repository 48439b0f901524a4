#pragma once
// The engine's seeded random source. One stream for the process; a seed makes runs repeatable.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void InitState(uint64_t seed) { Engine().seed(seed); }
  // Uniform in [0, 1] inclusive.
  static float value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Engine()); }
  // Uniform in [min, max] for floats.
  static float Range(float min, float max) { return min + (max - min) * value(); }
  // Uniform in [min, max) for ints; min when the range is empty.
  static int Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Engine());
  }
  static std::mt19937_64& Engine() {
    static std::mt19937_64 e(12345);
    return e;
  }
};

}  // namespace engine
