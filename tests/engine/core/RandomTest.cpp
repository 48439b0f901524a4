#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/core/Random.h"

using engine::Random;

namespace {

// A seed gives these numbers whatever standard library the engine is built with (the browser
// build's draws std::uniform_int_distribution differently from the desktop's).
TEST(Random, ASeedGivesTheSameWholeNumbersInEveryBuild) {
  Random::InitState(12345);
  std::vector<int> small;
  for (int i = 0; i < 8; ++i) small.push_back(Random::Range(0, 10));
  EXPECT_EQ(small, (std::vector<int>{3, 4, 6, 5, 5, 2, 0, 6}));
  Random::InitState(7);
  std::vector<int> wide;
  for (int i = 0; i < 4; ++i) wide.push_back(Random::Range(-1000000, 2000000000));
  EXPECT_EQ(wide, (std::vector<int>{1508524993, 1898551706, 233945976, 1783718266}));
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
}

#ifdef __GLIBCXX__
// Desktop runs keep the numbers they had when std::uniform_int_distribution drew them.
TEST(Random, WholeNumbersAreTheOnesTheDesktopLibraryDraws) {
  std::mt19937_64 reference(999);
  Random::InitState(999);
  for (int i = 0; i < 100000; ++i) {
    const int lo = (i % 17) - 8, hi = lo + 1 + (i % 1000) * (i % 7 == 0 ? 100000 : 1);
    ASSERT_EQ(Random::Range(lo, hi), std::uniform_int_distribution<int>(lo, hi - 1)(reference)) << lo << ".." << hi;
  }
}
#endif

}  // namespace
