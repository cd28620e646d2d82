/*
 * Checks the ranges and variety of the random functions; the checks on variety could fail by
 * chance, but with negligible odds.
 */
#include "base/rand_util.h"

#include <limits.h>
#include <stdint.h>

#include <algorithm>
#include <set>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(RandUtilTest, RandIntBounds) {
  // With min equal to max the range is 1, and any value modulo 1 is 0, so 5 + 0 is the sole
  // result.
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(5, RandInt(5, 5));
  bool seen_negative = false;
  bool seen_positive = false;
  for (int i = 0; i < 1000; ++i) {
    // The widest range holds 2^32 values, which overflows an int and so needs the 64-bit
    // arithmetic in RandInt.
    int value = RandInt(INT_MIN, INT_MAX);
    seen_negative |= value < 0;
    seen_positive |= value > 0;
    int small = RandInt(-3, 3);
    EXPECT_GE(small, -3);
    EXPECT_LE(small, 3);
  }
  EXPECT_TRUE(seen_negative);
  EXPECT_TRUE(seen_positive);
}

TEST(RandUtilTest, RandIntCoversSmallRange) {
  std::set<int> seen;
  // Stops early once 0, 1, 2 and 3 have all been seen.
  for (int i = 0; i < 1000 && seen.size() < 4; ++i)
    seen.insert(RandInt(0, 3));
  EXPECT_EQ(4u, seen.size());
}

TEST(RandUtilTest, RandBytes) {
  // A null buffer must be accepted when no bytes are asked for.
  RandBytes(nullptr, 0);
  char buffer[64] = {};
  RandBytes(buffer, sizeof(buffer));
  // All-zero output of 512 random bits is vanishingly unlikely.
  EXPECT_NE(sizeof(buffer), static_cast<size_t>(std::count(buffer, buffer + sizeof(buffer), 0)));
  EXPECT_NE(RandUint64(), RandUint64());
}

}  // namespace
}  // namespace base
