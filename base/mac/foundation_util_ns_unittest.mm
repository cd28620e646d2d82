#include "base/mac/foundation_util_ns.h"

#import <Foundation/Foundation.h>

#include "base/mac/scoped_nsobject.h"
#include "gtest/gtest.h"
#include "platform/core_foundation/cf_string.h"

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

TEST(FoundationUtilNSTest, ResourcesComeFromTheMainBundle) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  EXPECT_EQ([NSBundle mainBundle], OuterBundle());
  EXPECT_EQ([NSBundle mainBundle], FrameworkBundle());
  // A tool's bundle holds no resources; the files beside the executable are
  // not the bundle's.
  EXPECT_TRUE(PathForFrameworkBundleResource(CFSTR("process_test_child")).empty());
  EXPECT_TRUE(PathForFrameworkBundleResource(CFSTR("no_such_resource")).empty());
  [pool drain];
}

TEST(FoundationUtilNSTest, ReferencesThroughUntypedPointers) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSObject* object = [[NSObject alloc] init];
  NSObjectRetain(object);
  EXPECT_EQ(2u, [object retainCount]);
  NSObjectRelease(object);
  EXPECT_EQ(1u, [object retainCount]);

  ScopedNSProtocolTraitsRetain(object);
  ScopedNSProtocolTraitsRelease(object);
  EXPECT_EQ(1u, [object retainCount]);

  // The pool takes over the caller's references.
  ScopedNSProtocolTraitsRetain(object);
  ScopedNSProtocolTraitsAutoRelease(object);
  NSObjectRetain(object);
  EXPECT_EQ(object, CFTypeRefToNSObjectAutorelease(object));
  EXPECT_EQ(3u, [object retainCount]);
  EXPECT_EQ(nil, CFTypeRefToNSObjectAutorelease(nullptr));
  {
    NSAutoreleasePool* inner = [[NSAutoreleasePool alloc] init];
    NSObjectRetain(object);
    CFTypeRefToNSObjectAutorelease(object);
    [inner drain];
  }
  EXPECT_EQ(3u, [object retainCount]);
  [pool drain];
  EXPECT_EQ(1u, [object retainCount]);
  [object release];
}

}  // namespace
}  // namespace mac
}  // namespace base
