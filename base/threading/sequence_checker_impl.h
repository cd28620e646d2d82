#ifndef BASE_THREADING_SEQUENCE_CHECKER_IMPL_H_
#define BASE_THREADING_SEQUENCE_CHECKER_IMPL_H_

#include <memory>

#include "base/macros.h"
#include "base/synchronization/lock.h"

namespace base {

// Tells whether it is used on the sequence it is bound to: the sequence
// token, else the worker-pool sequence, else the thread current when it was
// created (or, after DetachFromSequence(), when it was next asked). May be
// asked from any thread.
class SequenceCheckerImpl {
 public:
  SequenceCheckerImpl();
  ~SequenceCheckerImpl();

  bool CalledOnValidSequence() const;

  // Unbinds; the next CalledOnValidSequence() binds to its caller.
  void DetachFromSequence();

 private:
  class Core;

  mutable Lock lock_;
  // Null while detached.
  mutable std::unique_ptr<Core> core_;

  DISALLOW_COPY_AND_ASSIGN(SequenceCheckerImpl);
};

}  // namespace base

#endif  // BASE_THREADING_SEQUENCE_CHECKER_IMPL_H_
