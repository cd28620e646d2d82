#include "base/mac/scoped_nsautorelease_pool.h"

#import <Foundation/Foundation.h>

#include "gtest/gtest.h"

namespace base {
namespace mac {
namespace {

// An object we own once, with one more reference autoreleased: its retain
// count drops back to 1 when the pool that holds the autorelease drains.
NSObject* NewAutoreleasedObject() {
  NSObject* object = [[NSObject alloc] init];
  [[object retain] autorelease];
  return object;
}

TEST(ScopedNSAutoreleasePoolTest, ReleasesAtScopeEndAndOnRecycle) {
  NSObject* first;
  NSObject* second;
  {
    ScopedNSAutoreleasePool pool;
    first = NewAutoreleasedObject();
    EXPECT_EQ(2u, [first retainCount]);
    pool.Recycle();
    EXPECT_EQ(1u, [first retainCount]);
    // The new pool catches what follows.
    second = NewAutoreleasedObject();
    EXPECT_EQ(2u, [second retainCount]);
  }
  EXPECT_EQ(1u, [second retainCount]);
  [first release];
  [second release];
}

TEST(ScopedNSAutoreleasePoolTest, NestedPoolsDrainInnermostFirst) {
  ScopedNSAutoreleasePool outer;
  NSObject* outer_object = NewAutoreleasedObject();
  NSObject* inner_object;
  {
    ScopedNSAutoreleasePool inner;
    inner_object = NewAutoreleasedObject();
  }
  EXPECT_EQ(1u, [inner_object retainCount]);
  EXPECT_EQ(2u, [outer_object retainCount]);
  outer.Recycle();
  EXPECT_EQ(1u, [outer_object retainCount]);
  [inner_object release];
  [outer_object release];
}

}  // namespace
}  // namespace mac
}  // namespace base
