// Gives ScopedNSAutoreleasePool real Foundation pools once this code is
// linked in.

#include "base/mac/scoped_nsautorelease_pool.h"

#import <Foundation/Foundation.h>

namespace base {
namespace mac {
namespace {

void* CreateNSAutoreleasePool() {
  return [[NSAutoreleasePool alloc] init];
}

void DrainNSAutoreleasePool(void* pool) {
  [static_cast<NSAutoreleasePool*>(pool) drain];
}

struct Registration {
  Registration() {
    ScopedNSAutoreleasePool::SetPoolFunctions(CreateNSAutoreleasePool, DrainNSAutoreleasePool);
  }
} g_registration;

}  // namespace
}  // namespace mac
}  // namespace base
