#include "base/posix/safe_strerror.h"

#include <errno.h>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(SafeStrerrorTest, KnownAndUnknownErrors) {
  EXPECT_EQ("No such file or directory", safe_strerror(ENOENT));
  errno = EBADF;
  std::string unknown = safe_strerror(123456);
  EXPECT_FALSE(unknown.empty());
  EXPECT_EQ(EBADF, errno);
}

}  // namespace
}  // namespace base
