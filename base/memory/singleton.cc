#include "base/memory/singleton.h"

#include "base/threading/platform_thread.h"

namespace base {
namespace internal {

intptr_t WaitForInstance(std::atomic<intptr_t>* instance) {
  // The creator publishes with a release store; spin, yielding, until then.
  intptr_t value;
  while ((value = instance->load(std::memory_order_acquire)) == kBeingCreatedMarker)
    PlatformThread::YieldCurrentThread();
  return value;
}

}  // namespace internal
}  // namespace base
