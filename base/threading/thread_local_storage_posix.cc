/*
 * Implements the system key calls on pthread keys, whose exit callback pthread makes only for a
 * non-null value.
 */
#include "base/threading/thread_local_storage.h"

#include "base/logging.h"

namespace base {
namespace internal {

// static
bool PlatformThreadLocalStorage::AllocTLS(TLSKey* key) {
  // pthread_key_create returns 0 on success, so the negation gives true.
  return !pthread_key_create(key, PlatformThreadLocalStorage::OnThreadExit);
}

// static
void PlatformThreadLocalStorage::FreeTLS(TLSKey key) {
  int ret = pthread_key_delete(key);
  DCHECK_EQ(ret, 0);
}

// static
void PlatformThreadLocalStorage::SetTLSValue(TLSKey key, void* value) {
  int ret = pthread_setspecific(key, value);
  DCHECK_EQ(ret, 0);
}

}  // namespace internal
}  // namespace base
