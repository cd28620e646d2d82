#ifndef BASE_THREADING_NON_THREAD_SAFE_H_
#define BASE_THREADING_NON_THREAD_SAFE_H_

#include "base/threading/non_thread_safe_impl.h"

namespace base {

// Debug checks are always compiled in, so the check is always made.
class NonThreadSafe : public NonThreadSafeImpl {};

}  // namespace base

#endif  // BASE_THREADING_NON_THREAD_SAFE_H_
