#include "base/hash.h"

#include <string>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(HashTest, SuperFastHash) {
  // Reference values covering every tail length, the sign extension of tail
  // bytes and the little-endian assembly of 16-bit groups.
  struct Case {
    std::string data;
    uint32_t hash;
  } cases[] = {
      {"\x7F", 0xD6F4CB32u},
      {"\x80", 0xF30533C4u},  // Added as 0xFFFFFF80.
      {"ab", 0x516B8B44u},
      {"ba", 0x2F50AD47u},
      {"abc", 0xD2BE198Au},
      {"ab\xFF", 0xC25F0954u},
      {"abcd", 0xDAD8B8DBu},
      {"hello world", 0xA68C6882u},
      {"hello world!", 0x06C19F7Du},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.hash, SuperFastHash(c.data.data(), c.data.size())) << c.data;
    EXPECT_EQ(c.hash, ::SuperFastHash(c.data.data(), static_cast<int>(c.data.size())));
  }
}

TEST(HashTest, EmptyInputHashesToZero) {
  EXPECT_EQ(0u, SuperFastHash("", size_t{0}));
  EXPECT_EQ(0u, SuperFastHash(nullptr, size_t{0}));
  EXPECT_EQ(0u, ::SuperFastHash(nullptr, 5));
  EXPECT_EQ(0u, ::SuperFastHash("abc", -1));
}

TEST(HashDeathTest, OverlongInput) {
  EXPECT_DEATH(SuperFastHash("a", size_t{1} << 31), "Check failed: false");
}

}  // namespace
}  // namespace base
