#include "base/mac/scoped_nsautorelease_pool.h"

#include "base/logging.h"

namespace base {
namespace mac {

namespace {

ScopedNSAutoreleasePool::CreateFunction g_create_pool = nullptr;
ScopedNSAutoreleasePool::DrainFunction g_drain_pool = nullptr;

void* CreatePool() {
  if (!g_create_pool)
    return nullptr;
  void* pool = g_create_pool();
  DCHECK(pool);
  return pool;
}

void DrainPool(void* pool) {
  if (pool)
    g_drain_pool(pool);
}

}  // namespace

ScopedNSAutoreleasePool::ScopedNSAutoreleasePool() : autorelease_pool_(CreatePool()) {}

ScopedNSAutoreleasePool::~ScopedNSAutoreleasePool() {
  DrainPool(autorelease_pool_);
}

void ScopedNSAutoreleasePool::Recycle() {
  DrainPool(autorelease_pool_);
  autorelease_pool_ = CreatePool();
}

// static
void ScopedNSAutoreleasePool::SetPoolFunctions(CreateFunction create, DrainFunction drain) {
  g_create_pool = create;
  g_drain_pool = drain;
}

}  // namespace mac
}  // namespace base
