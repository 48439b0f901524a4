#include "engine/core/SmallBlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

using namespace engine;

TEST(SmallBlocks, ABlockGivenBackServesTheNextOfItsSizeClassOnly) {
  // Live blocks never share memory, and each can hold what was asked for.
  std::vector<void*> live;
  for (std::size_t size : {1u, 40u, 64u, 65u, 200u, 4096u}) {
    void* b = SmallBlocks::Allocate(size);
    std::memset(b, 0xab, size);
    live.push_back(b);
  }
  EXPECT_EQ(std::set<void*>(live.begin(), live.end()).size(), live.size());

  void* a = SmallBlocks::Allocate(100);  // the 65..128 class
  SmallBlocks::Free(a, 100);
  void* other = SmallBlocks::Allocate(30);  // another class: not that block
  EXPECT_NE(other, a);
  EXPECT_EQ(SmallBlocks::Allocate(120), a) << "the same class gets the kept block back";
  SmallBlocks::Free(a, 120);
  SmallBlocks::Free(other, 30);

  // Blocks above the largest class go back to the heap, not to the kept ones.
  const std::size_t kept = SmallBlocks::KeptCount();
  SmallBlocks::Free(SmallBlocks::Allocate(SmallBlocks::kLargest + 1), SmallBlocks::kLargest + 1);
  EXPECT_EQ(SmallBlocks::KeptCount(), kept);

  const std::size_t sizes[] = {1, 40, 64, 65, 200, 4096};
  for (std::size_t i = 0; i < live.size(); ++i) SmallBlocks::Free(live[i], sizes[i]);
  EXPECT_EQ(SmallBlocks::KeptCount(), kept + live.size());
}
