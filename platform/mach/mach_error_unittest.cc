#include "platform/mach/mach_error.h"

#include <string>

#include "gtest/gtest.h"

TEST(MachErrorString, KnownAndUnknownCodes) {
  EXPECT_EQ(std::string("success"), mach_error_string(KERN_SUCCESS));
  EXPECT_EQ(std::string("no such port name"), mach_error_string(KERN_INVALID_NAME));
  // Every code has some text, and distinct known codes read differently.
  EXPECT_NE(std::string(mach_error_string(KERN_FAILURE)),
            mach_error_string(KERN_INVALID_ARGUMENT));
  EXPECT_EQ(std::string("unknown kernel error"), mach_error_string(12345));
  EXPECT_EQ(std::string("unknown kernel error"), mach_error_string(-1));
}
