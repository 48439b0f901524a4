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
  // Uniform in [min, max) for ints; min when the range is empty. Drawn here rather than by
  // std::uniform_int_distribution, whose way of drawing differs between standard libraries, so
  // that a seed gives the same numbers in every build: multiply and reject (Lemire), as GCC's
  // library draws them, so desktop runs keep their numbers.
  static int Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    unsigned __int128 product = static_cast<unsigned __int128>(Engine()()) * range;
    uint64_t low = static_cast<uint64_t>(product);
    if (low < range) {
      const uint64_t threshold = (0 - range) % range;
      while (low < threshold) {
        product = static_cast<unsigned __int128>(Engine()()) * range;
        low = static_cast<uint64_t>(product);
      }
    }
    return static_cast<int>(min + static_cast<int64_t>(product >> 64));
  }
  static std::mt19937_64& Engine() {
    static std::mt19937_64 e(12345);
    return e;
  }
};

}  // namespace engine
