#ifndef BASE_TASK_RUNNER_UTIL_H_
#define BASE_TASK_RUNNER_UTIL_H_

#include <utility>

#include "base/bind.h"
#include "base/callback.h"
#include "base/logging.h"
#include "base/task_runner.h"

namespace base {

namespace internal {

template <typename ReturnType>
void ReturnAsParamAdapter(const Callback<ReturnType()>& func, ReturnType* result) {
  *result = func.Run();
}

template <typename ReturnType, typename ReplyArgType>
void ReplyAdapter(const Callback<void(ReplyArgType)>& callback, ReturnType* result) {
  callback.Run(std::move(*result));
}

}  // namespace internal

// Runs `task` on `task_runner`, then `reply` with its result on the calling
// sequence. The result lives in a heap slot owned by the reply. Returns
// false when the task could not be posted.
template <typename ReturnType, typename ReplyArgType>
bool PostTaskAndReplyWithResult(TaskRunner* task_runner,
                                const tracked_objects::Location& from_here,
                                const Callback<ReturnType()>& task,
                                const Callback<void(ReplyArgType)>& reply) {
  CHECK(!task.is_null()) << "task";
  CHECK(!reply.is_null()) << "reply";
  ReturnType* result = new ReturnType();
  return task_runner->PostTaskAndReply(
      from_here, Bind(&internal::ReturnAsParamAdapter<ReturnType>, task, result),
      Bind(&internal::ReplyAdapter<ReturnType, ReplyArgType>, reply, Owned(result)));
}

}  // namespace base

#endif  // BASE_TASK_RUNNER_UTIL_H_
