/*
 * Compares the hash with fixed values that list the digest bytes in order, and checks that names
 * differing just in case get different ids.
 */
#include "base/metrics/metrics_hashes.h"

#include "gtest/gtest.h"

namespace base {

TEST(MetricsHashesTest, HashMetricName) {
  const struct {
    const char* name;
    uint64_t hash;
  } kCases[] = {
      {"abc", 0x900150983CD24FB0ULL},
      {"", 0xD41D8CD98F00B204ULL},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(c.hash, HashMetricName(c.name)) << c.name;
  EXPECT_NE(HashMetricName("Media.Duration"), HashMetricName("media.duration"));
}

}  // namespace base
