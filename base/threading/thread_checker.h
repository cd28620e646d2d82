#ifndef BASE_THREADING_THREAD_CHECKER_H_
#define BASE_THREADING_THREAD_CHECKER_H_

#include "base/threading/thread_checker_impl.h"

namespace base {

// Debug checks are always compiled in, so the checker always checks.
//
//   class MyClass {
//    public:
//     void Foo() { DCHECK(thread_checker_.CalledOnValidThread()); }
//    private:
//     ThreadChecker thread_checker_;
//   };
class ThreadChecker : public ThreadCheckerImpl {};

}  // namespace base

#endif  // BASE_THREADING_THREAD_CHECKER_H_
