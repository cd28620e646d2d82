/*
 * Runs a queue of steps in series. The queue wraps the different forms of step as functions taking
 * a status callback, so the runner starts them all the same way. That callback posts the status to
 * the thread the runner was built on, where the next step is popped or, on an error or an empty
 * queue, the done callback runs.
 */
#include "media/base/serial_runner.h"

#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/single_thread_task_runner.h"
#include "base/threading/thread_task_runner_handle.h"

namespace media {

namespace {

void RunClosure(const base::Closure& closure, const PipelineStatusCB& status_cb) {
  closure.Run();
  status_cb.Run(PIPELINE_OK);
}

void RunBoundClosure(const SerialRunner::BoundClosure& bound_closure,
                     const PipelineStatusCB& status_cb) {
  bound_closure.Run(base::Bind(status_cb, PIPELINE_OK));
}

// Steps may finish on any thread and on the stack of the step itself; the
// series always continues from a task of its own.
void RunOnTaskRunner(const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
                     const PipelineStatusCB& status_cb,
                     PipelineStatus last_status) {
  task_runner->PostTask(FROM_HERE, base::Bind(status_cb, last_status));
}

}  // namespace

SerialRunner::Queue::Queue() {}
SerialRunner::Queue::Queue(const Queue& other) = default;
SerialRunner::Queue::~Queue() {}

void SerialRunner::Queue::Push(const base::Closure& closure) {
  bound_fns_.push_back(base::Bind(&RunClosure, closure));
}

void SerialRunner::Queue::Push(const BoundClosure& bound_closure) {
  bound_fns_.push_back(base::Bind(&RunBoundClosure, bound_closure));
}

void SerialRunner::Queue::Push(const BoundPipelineStatusCB& bound_fn) {
  bound_fns_.push_back(bound_fn);
}

SerialRunner::BoundPipelineStatusCB SerialRunner::Queue::Pop() {
  // Copied out before pop_front() destroys the stored one. The queue must not be empty;
  // RunNextInSeries() checks that first.
  BoundPipelineStatusCB bound_fn = bound_fns_.front();
  bound_fns_.pop_front();
  return bound_fn;
}

SerialRunner::SerialRunner(const Queue& bound_fns, const PipelineStatusCB& done_cb)
    : task_runner_(base::ThreadTaskRunnerHandle::Get()),
      bound_fns_(bound_fns),
      done_cb_(done_cb),
      weak_factory_(this) {
  if (bound_fns_.empty()) {
    // Called directly, this would run the done callback inside the constructor, before the caller
    // holds the runner.
    task_runner_->PostTask(FROM_HERE, base::Bind(&SerialRunner::RunNextInSeries,
                                                 weak_factory_.GetWeakPtr(), PIPELINE_OK));
    return;
  }
  RunNextInSeries(PIPELINE_OK);
}

SerialRunner::~SerialRunner() {}

// static
std::unique_ptr<SerialRunner> SerialRunner::Run(const Queue& bound_fns,
                                                const PipelineStatusCB& done_cb) {
  return std::unique_ptr<SerialRunner>(new SerialRunner(bound_fns, done_cb));
}

void SerialRunner::RunNextInSeries(PipelineStatus last_status) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(!done_cb_.is_null());

  // Nothing of |this| is touched after the call out: the callee may
  // destroy the runner.
  if (bound_fns_.empty() || last_status != PIPELINE_OK) {
    // The local keeps the callback alive if it destroys the runner. The member is left null, so a
    // second finish trips the DCHECK above.
    PipelineStatusCB done_cb = std::move(done_cb_);
    done_cb_.Reset();
    done_cb.Run(last_status);
    return;
  }

  BoundPipelineStatusCB bound_fn = bound_fns_.Pop();
  // The weak pointer is checked when the posted task runs, not when the step reports, and the
  // bound task runner holds its own reference. A step may therefore report from another thread or
  // after the runner is gone.
  bound_fn.Run(base::Bind(
      &RunOnTaskRunner, task_runner_,
      base::Bind(&SerialRunner::RunNextInSeries, weak_factory_.GetWeakPtr())));
}

}  // namespace media
