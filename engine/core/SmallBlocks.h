#pragma once
// Blocks for small objects that come and go many times a frame (routine frames, tween
// drivers): a block given back is kept, by size class, and handed out again, so once the
// classes in use have been met the steady game asks the heap for nothing. Blocks above
// kLargest go straight to the heap. Safe from any thread.
#include <cstddef>

namespace engine {

struct SmallBlocks {
  static constexpr std::size_t kGrain = 64;
  static constexpr std::size_t kLargest = 4096;

  static void* Allocate(std::size_t size);
  // `size` is the one given to Allocate.
  static void Free(void* p, std::size_t size) noexcept;
  // Blocks kept for reuse now (tests, diagnostics).
  static std::size_t KeptCount();
};

}  // namespace engine
