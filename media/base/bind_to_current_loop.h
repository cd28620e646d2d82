#ifndef MEDIA_BASE_BIND_TO_CURRENT_LOOP_H_
#define MEDIA_BASE_BIND_TO_CURRENT_LOOP_H_

// BindToCurrentLoop(cb) wraps |cb| so that, whichever thread runs the
// wrapper, the call is posted as a task to the thread that made it. The
// inner callback never runs inside the call that ran the wrapper, even on
// that same thread, and calls from one thread arrive in the order made.
//
// Arguments travel by copy (a const T& parameter gets a copy of the object),
// except owning std::unique_ptrs, which are moved into the task and freed
// with their own deleter if the task never runs. A call made after the
// target thread's loop is gone is dropped.

#include <memory>
#include <utility>

#include "base/bind.h"
#include "base/callback.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/threading/thread_task_runner_handle.h"

namespace media {
namespace internal {

// Owning pointers move into the posted task; everything else is copied.
template <typename T>
T& TrampolineForward(T& t) {
  return t;
}

template <typename T, typename D>
base::internal::PassedWrapper<std::unique_ptr<T, D>> TrampolineForward(std::unique_ptr<T, D>& p) {
  return base::Passed(&p);
}

template <typename Sig>
struct TrampolineHelper;

template <>
struct TrampolineHelper<void()> {
  // A closure carries no arguments: post the inner closure itself.
  static void Run(const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
                  const base::Closure& cb) {
    task_runner->PostTask(FROM_HERE, cb);
  }
};

template <typename... Args>
struct TrampolineHelper<void(Args...)> {
  static void Run(const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
                  const base::Callback<void(Args...)>& cb, Args... args) {
    task_runner->PostTask(FROM_HERE, base::Bind(cb, TrampolineForward(args)...));
  }
};

}  // namespace internal

template <typename Sig>
base::Callback<Sig> BindToCurrentLoop(const base::Callback<Sig>& cb) {
  return base::Bind(&internal::TrampolineHelper<Sig>::Run, base::ThreadTaskRunnerHandle::Get(),
                    cb);
}

}  // namespace media

#endif  // MEDIA_BASE_BIND_TO_CURRENT_LOOP_H_
