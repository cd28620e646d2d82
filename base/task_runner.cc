/*
 * Implements posting with a reply through an adapter whose PostTask() leads back to the runner,
 * and routes the runner's deletion from its traits to the virtual OnDestruct(), so a subclass can
 * change how it is deleted.
 */
#include "base/task_runner.h"

#include <utility>

#include "base/threading/post_task_and_reply_impl.h"

namespace base {

namespace {

// Posts through a task runner's PostDelayedTask with no delay.
class PostTaskAndReplyTaskRunner : public internal::PostTaskAndReplyImpl {
 public:
  explicit PostTaskAndReplyTaskRunner(TaskRunner* destination) : destination_(destination) {
    DCHECK(destination_);
  }

 private:
  bool PostTask(const tracked_objects::Location& from_here, const Closure& task) override {
    return destination_->PostTask(from_here, task);
  }

  // Not owned.
  TaskRunner* destination_;
};

}  // namespace

bool TaskRunner::PostTaskAndReply(const tracked_objects::Location& from_here,
                                  const Closure& task,
                                  const Closure& reply) {
  // The adapter is a temporary that dies with this statement, so a posted closure must not point
  // to it.
  return PostTaskAndReplyTaskRunner(this).PostTaskAndReply(from_here, task, reply);
}

TaskRunner::TaskRunner() {}

TaskRunner::~TaskRunner() {}

void TaskRunner::OnDestruct() const {
  delete this;
}

void TaskRunnerTraits::Destruct(const TaskRunner* task_runner) {
  task_runner->OnDestruct();
}

}  // namespace base
