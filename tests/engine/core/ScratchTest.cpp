/*
 * Checks that a nested lease gets its own empty buffer, that a finished lease leaves its storage
 * for the next one, and that the small sort is stable.
 */
#include "engine/core/Scratch.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace engine;

TEST(Scratch, KeepsItsBufferAndGivesANestedCallItsOwn) {
  Scratch<int> scratch;
  const int* kept = nullptr;
  {
    ScratchLease<int> outer(scratch);
    outer->assign({1, 2, 3});
    // Kept only to compare addresses once the lease has ended; it is not read through.
    kept = outer->data();
    {
      ScratchLease<int> inner(scratch);  // reached again from inside: must not clobber the outer
      EXPECT_TRUE(inner->empty());
      inner->push_back(9);
    }
    EXPECT_EQ(*outer, (std::vector<int>{1, 2, 3}));
  }
  ScratchLease<int> again(scratch);
  EXPECT_TRUE(again->empty());
  again->push_back(4);
  EXPECT_EQ(again->data(), kept);  // the same storage: no new allocation
}

TEST(Scratch, StableSortSmallKeepsTheOrderOfEqualKeys) {
  // The second number is the starting position, so stability shows directly: key 2 must come out
  // as 0, 2, 5.
  std::vector<std::pair<int, int>> v = {{2, 0}, {1, 1}, {2, 2}, {0, 3}, {1, 4}, {2, 5}};
  StableSortSmall(v.begin(), v.end(), [](auto& a, auto& b) { return a.first < b.first; });
  EXPECT_EQ(v, (std::vector<std::pair<int, int>>{{0, 3}, {1, 1}, {1, 4}, {2, 0}, {2, 2}, {2, 5}}));
}
