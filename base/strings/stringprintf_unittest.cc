/*
 * Checks formatting, the stack and heap paths, the size limit and the handling of errno.
 */
#include "base/strings/stringprintf.h"

#include <errno.h>

#include <string>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(StringPrintfTest, Formats) {
  EXPECT_EQ("", StringPrintf("%s", ""));
  EXPECT_EQ("1 two 3.5", StringPrintf("%d %s %.1f", 1, "two", 3.5));

  std::string s = "keep";
  StringAppendF(&s, "%d", 0);
  EXPECT_EQ("keep0", s);

  std::string t = "old";
  EXPECT_EQ("new", SStringPrintf(&t, "%s", "new"));
  EXPECT_EQ("new", t);
}

TEST(StringPrintfTest, StackAndHeapBufferBoundary) {
  // 1023 characters and the NUL just fill the 1024-byte stack buffer; 1024 is the first length
  // that needs the heap.
  for (size_t length : {size_t{1023}, size_t{1024}, size_t{100000}}) {
    std::string text(length, 'x');
    EXPECT_EQ(text, StringPrintf("%s", text.c_str())) << length;
  }
}

TEST(StringPrintfTest, TooLargeResultAppendsNothing) {
  // Above the limit of 32 * 1024 * 1024 = 33554432 bytes, so the formatter logs a warning and
  // gives up before allocating.
  std::string huge(40000000, 'y');
  testing::internal::CaptureStderr();
  std::string result = StringPrintf("%s", huge.c_str());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(result.empty());
  EXPECT_NE(std::string::npos, err.find("Unable to printf the requested string due to size."));
}

TEST(StringPrintfTest, KeepsCallersErrno) {
  errno = EDOM;
  std::string s = StringPrintf("%d", 5);
  EXPECT_EQ(EDOM, errno);
}

}  // namespace
}  // namespace base
