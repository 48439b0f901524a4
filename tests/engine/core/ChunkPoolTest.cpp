#include "engine/core/ChunkPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

using namespace engine;

namespace {

struct Shape {
  virtual ~Shape() = default;
  alignas(16) float values[10] = {};
};
struct Ring : Shape {
  static int destroyed;
  ~Ring() override { ++destroyed; }
};
int Ring::destroyed = 0;

struct Record : ChunkPooled<Record> {
  char bytes[200] = {};
};
struct BiggerRecord : Record {  // not the pool's size: served by the heap
  char more[300] = {};
};

}  // namespace

TEST(ChunkPool, BlocksAreDistinctAlignedAndGivenBackOnesComeAgain) {
  ChunkPool<200, 16, 4> pool;
  std::vector<void*> live;
  for (int i = 0; i < 10; ++i) {  // more than one chunk
    void* p = pool.Allocate();
    std::memset(p, i, 200);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
    live.push_back(p);
  }
  EXPECT_EQ(std::set<void*>(live.begin(), live.end()).size(), live.size());
#ifndef SMK_CHUNK_POOL_USES_HEAP
  // Blocks handed out one after another sit side by side within a chunk.
  EXPECT_EQ(static_cast<char*>(live[1]) - static_cast<char*>(live[0]), 208);
  pool.Free(live[3]);
  EXPECT_EQ(pool.Allocate(), live[3]) << "the latest given back is handed out first";
#endif
  for (int i = 0; i < 10; ++i)
    for (int k = 0; k < 200; ++k) ASSERT_EQ(static_cast<unsigned char*>(live[i])[k], i) << "blocks overlap";
  for (void* p : live) pool.Free(p);
}

TEST(ChunkPool, PooledAndChunkPooledClassesAreMadeAndDestroyedAsUsual) {
  // Deleting through the base reaches the derived destructor and the pool.
  std::vector<std::unique_ptr<Shape>> rings;
  for (int i = 0; i < 300; ++i) rings.push_back(std::make_unique<Pooled<Ring>>());
  for (auto& r : rings) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(r.get()) % alignof(Ring), 0u);
  rings.clear();
  EXPECT_EQ(Ring::destroyed, 300);

  auto a = std::make_unique<Record>();
  auto b = std::make_unique<BiggerRecord>();  // a size the pool does not serve
  std::memset(static_cast<BiggerRecord*>(b.get())->more, 1, sizeof(BiggerRecord::more));
  a.reset();
  auto c = std::make_unique<Record>();
  EXPECT_NE(static_cast<void*>(c.get()), static_cast<void*>(b.get()));
}
