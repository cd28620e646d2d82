#include "base/mac/scoped_nsautorelease_pool.h"

#include "base/logging.h"

namespace base {
namespace mac {

namespace {

ScopedNSAutoreleasePool::CreateFunction g_create_pool = nullptr;
ScopedNSAutoreleasePool::DrainFunction g_drain_pool = nullptr;

void DrainPool(void* pool) {
  if (pool)
    g_drain_pool(pool);
}

}  // namespace

ScopedNSAutoreleasePool::ScopedNSAutoreleasePool() : autorelease_pool_(nullptr) {
  Create();
}

ScopedNSAutoreleasePool::~ScopedNSAutoreleasePool() {
  DrainPool(autorelease_pool_);
}

void ScopedNSAutoreleasePool::Recycle() {
  DrainPool(autorelease_pool_);
  Create();
}

void ScopedNSAutoreleasePool::Create() {
  autorelease_pool_ = nullptr;
  if (!g_create_pool)
    return;
  autorelease_pool_ = g_create_pool();
  DCHECK(autorelease_pool_);
}

// static
bool ScopedNSAutoreleasePool::HasPoolFunctions() {
  return g_create_pool != nullptr;
}

// static
void ScopedNSAutoreleasePool::SetPoolFunctions(CreateFunction create, DrainFunction drain) {
  g_create_pool = create;
  g_drain_pool = drain;
}

}  // namespace mac
}  // namespace base
