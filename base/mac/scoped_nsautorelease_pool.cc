/*
 * Creates and drains autorelease pools through two installed function pointers, so this code needs
 * no Objective-C. Construction and Recycle() both end in Create(), which leaves the pool null
 * until the functions are installed. The destructor drains what is held.
 */
#include "base/mac/scoped_nsautorelease_pool.h"

#include "base/hot_flags.h"
#include "base/logging.h"

namespace base {
namespace mac {

HOT_FLAG ScopedNSAutoreleasePool::CreateFunction ScopedNSAutoreleasePool::create_pool_ = nullptr;
ScopedNSAutoreleasePool::DrainFunction ScopedNSAutoreleasePool::drain_pool_ = nullptr;

ScopedNSAutoreleasePool::ScopedNSAutoreleasePool() : autorelease_pool_(nullptr) {
  Create();
}

ScopedNSAutoreleasePool::~ScopedNSAutoreleasePool() {
  if (autorelease_pool_)
    drain_pool_(autorelease_pool_);
}

void ScopedNSAutoreleasePool::Recycle() {
  // Null when the pool was made without functions.
  if (autorelease_pool_)
    drain_pool_(autorelease_pool_);
  Create();
}

void ScopedNSAutoreleasePool::Create() {
  autorelease_pool_ = nullptr;
  if (!create_pool_)
    return;
  autorelease_pool_ = create_pool_();
  DCHECK(autorelease_pool_);
}

// static
void ScopedNSAutoreleasePool::SetPoolFunctions(CreateFunction create, DrainFunction drain) {
  create_pool_ = create;
  drain_pool_ = drain;
}

}  // namespace mac
}  // namespace base
