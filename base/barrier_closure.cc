#include "base/barrier_closure.h"

#include "base/atomic_ref_count.h"
#include "base/bind.h"
#include "base/logging.h"

namespace base {
namespace {

class BarrierInfo {
 public:
  BarrierInfo(int num_callbacks_left, const Closure& done_closure)
      : num_callbacks_left_(num_callbacks_left), done_closure_(done_closure) {}

  void Run() {
    DCHECK(!base::AtomicRefCountIsZero(&num_callbacks_left_));
    if (!AtomicRefCountDec(&num_callbacks_left_)) {
      // Reset the stored copy before running, so whatever the closure holds
      // is released when it returns.
      Closure done = done_closure_;
      done_closure_.Reset();
      done.Run();
    }
  }

 private:
  AtomicRefCount num_callbacks_left_;
  Closure done_closure_;
};

}  // namespace

Closure BarrierClosure(int num_callbacks_left, const Closure& done_closure) {
  DCHECK_GE(num_callbacks_left, 0);

  if (num_callbacks_left == 0)
    done_closure.Run();

  return Bind(&BarrierInfo::Run, Owned(new BarrierInfo(num_callbacks_left, done_closure)));
}

}  // namespace base
