/*
 * Checks that a string-backed block gives null and size 0 while empty, then its three bytes
 * through a base-class reference once filled.
 */
#include "base/memory/ref_counted_memory.h"

#include <string.h>

#include "gtest/gtest.h"

namespace base {

TEST(RefCountedMemoryTest, RefCountedString) {
  scoped_refptr<RefCountedString> s(new RefCountedString);
  EXPECT_EQ(0u, s->size());
  EXPECT_EQ(nullptr, s->front());

  s->data() = "abc";
  scoped_refptr<RefCountedMemory> mem = s;
  EXPECT_EQ(3u, mem->size());
  ASSERT_NE(nullptr, mem->front());
  EXPECT_EQ(0, memcmp("abc", mem->front_as<char>(), 3));
}

}  // namespace base
