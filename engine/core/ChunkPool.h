#pragma once
// Blocks of one size carved from large chunks, for objects that a per-step pass walks one after
// another (scene objects, transforms, physics components and records, the Bullet objects
// behind them): blocks handed out one after another sit next to each other in memory, where
// the heap would scatter them between everything else made meanwhile, so the walk reads
// memory nearly in sequence. A block given back is handed out again, latest first. Safe from
// any thread.
//
// Under AddressSanitizer every block comes from the heap instead, so a use after free is
// still caught.
#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SMK_CHUNK_POOL_USES_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SMK_CHUNK_POOL_USES_HEAP 1
#endif
#endif

namespace engine {

template <std::size_t Size, std::size_t Align, std::size_t PerChunk = 128>
class ChunkPool {
  static constexpr std::size_t kStride = (Size + Align - 1) / Align * Align;

 public:
  void* Allocate() {
#ifdef SMK_CHUNK_POOL_USES_HEAP
    return ::operator new(Size, std::align_val_t(Align));
#else
    std::lock_guard<std::mutex> lock(mutex_);
    if (free_.empty()) {
      auto* chunk = static_cast<std::byte*>(::operator new(kStride * PerChunk, std::align_val_t(Align)));
      chunks_.push_back(chunk);  // kept for the process, as the objects' class tables are
      // Handed out from the chunk's start: the latest pushed is taken first.
      for (std::size_t i = PerChunk; i-- > 0;) free_.push_back(chunk + i * kStride);
    }
    void* p = free_.back();
    free_.pop_back();
    return p;
#endif
  }

  void Free(void* p) noexcept {
    if (!p) return;
#ifdef SMK_CHUNK_POOL_USES_HEAP
    ::operator delete(p, std::align_val_t(Align));
#else
    std::lock_guard<std::mutex> lock(mutex_);
    try {
      free_.push_back(p);
    } catch (...) {
      // No room to note it: the block stays unused (chunks are never given back anyway).
    }
#endif
  }

 private:
  std::mutex mutex_;
  std::vector<std::byte*> chunks_;
  std::vector<void*> free_;
};

// A class whose objects come from a ChunkPool of their own: `Pooled<btRigidBody>` is made and
// destroyed like the base (delete through a base pointer reaches the pool when the base's
// destructor is virtual).
template <class Base>
struct Pooled final : Base {
  using Base::Base;
  static void* operator new(std::size_t size) {
    if (size != sizeof(Pooled)) return ::operator new(size, std::align_val_t(kAlign));
    return Pool().Allocate();
  }
  static void operator delete(void* p, std::size_t size) noexcept {
    if (size != sizeof(Pooled)) {
      ::operator delete(p, std::align_val_t(kAlign));
      return;
    }
    Pool().Free(p);
  }

 private:
  static constexpr std::size_t kAlign = alignof(Base) > 16 ? alignof(Base) : 16;
  static ChunkPool<sizeof(Base), kAlign>& Pool() {
    static auto* pool = new ChunkPool<sizeof(Base), kAlign>();  // lives for the process
    return *pool;
  }
};

// Base of a class (not polymorphic) whose objects come from a ChunkPool of their own:
// struct Record : ChunkPooled<Record> { ... }; then new and make_unique use the pool.
template <class T>
struct ChunkPooled {
  static void* operator new(std::size_t size) {
    if (size != sizeof(T)) return ::operator new(size, std::align_val_t(kAlign));
    return Pool().Allocate();
  }
  static void operator delete(void* p, std::size_t size) noexcept {
    if (size != sizeof(T)) {
      ::operator delete(p, std::align_val_t(kAlign));
      return;
    }
    Pool().Free(p);
  }

 private:
  static constexpr std::size_t kAlign = 16;
  static auto& Pool() {
    static_assert(alignof(T) <= kAlign);
    static auto* pool = new ChunkPool<sizeof(T), kAlign>();  // lives for the process
    return *pool;
  }
};

}  // namespace engine
