#ifndef BASE_THREADING_SEQUENCE_CHECKER_H_
#define BASE_THREADING_SEQUENCE_CHECKER_H_

#include "base/threading/sequence_checker_impl.h"

namespace base {

// Debug checks are always compiled in, so the checker always checks.
//
//   class MyClass {
//    public:
//     void Foo() { DCHECK(sequence_checker_.CalledOnValidSequence()); }
//    private:
//     SequenceChecker sequence_checker_;
//   };
class SequenceChecker : public SequenceCheckerImpl {};

}  // namespace base

#endif  // BASE_THREADING_SEQUENCE_CHECKER_H_
