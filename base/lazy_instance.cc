#include "base/lazy_instance.h"

#include "base/at_exit.h"
#include "base/threading/platform_thread.h"

namespace base {
namespace internal {

bool NeedsLazyInstance(std::atomic<intptr_t>* state) {
  // Exactly one thread moves the word from 0 to "creating" and creates.
  intptr_t expected = 0;
  if (state->compare_exchange_strong(expected, kLazyInstanceStateCreating,
                                     std::memory_order_acquire))
    return true;

  // Another thread is creating it (or has); spin until it is published.
  while (state->load(std::memory_order_acquire) == kLazyInstanceStateCreating)
    PlatformThread::YieldCurrentThread();
  return false;
}

void CompleteLazyInstance(std::atomic<intptr_t>* state,
                          intptr_t new_instance,
                          void* lazy_instance,
                          void (*destructor)(void*)) {
  // The release store pairs with the acquire loads of readers, which then
  // see the object fully constructed.
  state->store(new_instance, std::memory_order_release);

  if (destructor)
    AtExitManager::RegisterCallback(destructor, lazy_instance);
}

}  // namespace internal
}  // namespace base
