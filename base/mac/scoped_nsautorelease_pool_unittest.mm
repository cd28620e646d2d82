#include "base/mac/scoped_nsautorelease_pool.h"

#import <Foundation/Foundation.h>

#include "gtest/gtest.h"

// Counts its deallocations.
@interface PoolTestObject : NSObject {
 @public
  int* deallocs_;
}
@end

@implementation PoolTestObject
- (void)dealloc {
  ++*deallocs_;
  [super dealloc];
}
@end

namespace base {
namespace mac {
namespace {

void AutoreleaseOne(int* deallocs) {
  PoolTestObject* object = [[PoolTestObject alloc] init];
  object->deallocs_ = deallocs;
  [object autorelease];
}

TEST(ScopedNSAutoreleasePoolTest, ReleasesAtScopeEndAndOnRecycle) {
  int deallocs = 0;
  {
    ScopedNSAutoreleasePool pool;
    AutoreleaseOne(&deallocs);
    EXPECT_EQ(0, deallocs);
    pool.Recycle();
    EXPECT_EQ(1, deallocs);
    // The new pool catches what follows.
    AutoreleaseOne(&deallocs);
    EXPECT_EQ(1, deallocs);
  }
  EXPECT_EQ(2, deallocs);
}

TEST(ScopedNSAutoreleasePoolTest, NestedPoolsDrainInnermostFirst) {
  int outer_deallocs = 0;
  int inner_deallocs = 0;
  ScopedNSAutoreleasePool outer;
  AutoreleaseOne(&outer_deallocs);
  {
    ScopedNSAutoreleasePool inner;
    AutoreleaseOne(&inner_deallocs);
  }
  EXPECT_EQ(1, inner_deallocs);
  EXPECT_EQ(0, outer_deallocs);
  outer.Recycle();
  EXPECT_EQ(1, outer_deallocs);
}

}  // namespace
}  // namespace mac
}  // namespace base
