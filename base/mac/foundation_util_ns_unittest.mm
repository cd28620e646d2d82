#include "base/mac/foundation_util_ns.h"

#import <Foundation/Foundation.h>

#include "gtest/gtest.h"

namespace base {
namespace mac {
namespace {

TEST(FoundationUtilNSTest, NSStringToFilePath) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  EXPECT_EQ("", NSStringToFilePath(nil).value());
  EXPECT_EQ("", NSStringToFilePath(@"").value());
  EXPECT_EQ("/tmp/a b/c.txt", NSStringToFilePath(@"/tmp/a b/c.txt").value());
  // Non-ASCII names keep their UTF-8 bytes.
  NSString* accented = [NSString stringWithUTF8String:"/tmp/caf\xc3\xa9"];
  EXPECT_EQ("/tmp/caf\xc3\xa9", NSStringToFilePath(accented).value());
  [pool drain];
}

}  // namespace
}  // namespace mac
}  // namespace base
