/*
 * Forwards thread checks to a ThreadCheckerImpl and checks on destruction that the calling thread
 * is the bound one.
 */
#include "base/threading/non_thread_safe_impl.h"

#include "base/logging.h"

namespace base {

bool NonThreadSafeImpl::CalledOnValidThread() const {
  return thread_checker_.CalledOnValidThread();
}

NonThreadSafeImpl::~NonThreadSafeImpl() {
  DCHECK(CalledOnValidThread());
}

void NonThreadSafeImpl::DetachFromThread() {
  thread_checker_.DetachFromThread();
}

}  // namespace base
