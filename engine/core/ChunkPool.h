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

namespace chunk_pool_detail {

constexpr std::size_t AlignFor(std::size_t align) { return align > 16 ? align : 16; }

// Class-specific new and delete over a pool of the class's own (`Owner`'s); an object of
// another size (of a class derived from it) comes from the heap.
template <class Owner, std::size_t Size, std::size_t Align>
struct ClassBlocks {
  static void* New(std::size_t size) {
    if (size != Size) return ::operator new(size, std::align_val_t(Align));
    return Pool().Allocate();
  }
  static void Delete(void* p, std::size_t size) noexcept {
    if (size != Size) {
      ::operator delete(p, std::align_val_t(Align));
      return;
    }
    Pool().Free(p);
  }
  static ChunkPool<Size, Align>& Pool() {
    static auto* pool = new ChunkPool<Size, Align>();  // lives for the process
    return *pool;
  }
};

}  // namespace chunk_pool_detail

// A class whose objects come from a ChunkPool of their own: `Pooled<btRigidBody>` is made and
// destroyed like the base (delete through a base pointer reaches the pool when the base's
// destructor is virtual).
template <class Base>
struct Pooled final : Base {
  using Base::Base;
  static void* operator new(std::size_t size) { return Blocks::New(size); }
  static void operator delete(void* p, std::size_t size) noexcept { Blocks::Delete(p, size); }

 private:
  using Blocks = chunk_pool_detail::ClassBlocks<Base, sizeof(Base), chunk_pool_detail::AlignFor(alignof(Base))>;
};

// Base of a class of ours whose objects come from a ChunkPool of their own:
// struct Record : ChunkPooled<Record> { ... }; then new and make_unique use the pool (and a
// class derived from it, of another size, the heap). T is complete only inside the member
// functions, hence the pool is named there.
template <class T>
struct ChunkPooled {
  static void* operator new(std::size_t size) {
    return chunk_pool_detail::ClassBlocks<T, sizeof(T), chunk_pool_detail::AlignFor(alignof(T))>::New(size);
  }
  static void operator delete(void* p, std::size_t size) noexcept {
    chunk_pool_detail::ClassBlocks<T, sizeof(T), chunk_pool_detail::AlignFor(alignof(T))>::Delete(p, size);
  }
};

}  // namespace engine
