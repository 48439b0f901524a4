/*
 * Recycles freed blocks through one free list per 64-byte size class, with a single mutex over all
 * the lists. The size passed to Free picks the list, so it must fall in the class used for
 * allocation.
 */
#include "engine/core/SmallBlocks.h"

#include <mutex>
#include <new>
#include <vector>

namespace engine {

namespace {

constexpr std::size_t kClasses = SmallBlocks::kLargest / SmallBlocks::kGrain;

struct Pool {
  std::mutex mutex;
  std::vector<void*> free[kClasses];
};

Pool& P() {
  static Pool* p = new Pool();  // lives for the process: blocks may come back during exit
  return *p;
}

// Rounds up to a class: 1 to 64 give 0, 65 gives 1 and 4096 gives 63, the last list. Zero shares
// class 0.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / SmallBlocks::kGrain; }

}  // namespace

void* SmallBlocks::Allocate(std::size_t size) {
  if (size > kLargest) return ::operator new(size);
  const std::size_t c = ClassOf(size);
  Pool& p = P();
  {
    std::lock_guard<std::mutex> lock(p.mutex);
    if (!p.free[c].empty()) {
      void* b = p.free[c].back();
      p.free[c].pop_back();
      return b;
    }
  }
  // Allocates the full class size, since the block may later serve a larger request of its class:
  // 65 bytes get 128.
  return ::operator new((c + 1) * kGrain);
}

void SmallBlocks::Free(void* b, std::size_t size) noexcept {
  if (!b) return;
  if (size > kLargest) {
    ::operator delete(b);
    return;
  }
  Pool& p = P();
  std::lock_guard<std::mutex> lock(p.mutex);
  try {
    p.free[ClassOf(size)].push_back(b);
  } catch (...) {
    ::operator delete(b);  // no room to keep it
  }
}

std::size_t SmallBlocks::KeptCount() {
  Pool& p = P();
  std::lock_guard<std::mutex> lock(p.mutex);
  std::size_t n = 0;
  for (auto& f : p.free) n += f.size();
  return n;
}

}  // namespace engine
