#include "crypto/random.h"

#include <string>

#include "gtest/gtest.h"

namespace crypto {
namespace {

TEST(RandBytesTest, FillsTheBuffer) {
  // 64 zero bytes in a row from a random source would mean it never wrote.
  std::string a(64, '\0'), b(64, '\0');
  RandBytes(&a[0], a.size());
  RandBytes(&b[0], b.size());
  EXPECT_NE(std::string(64, '\0'), a);
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace crypto
