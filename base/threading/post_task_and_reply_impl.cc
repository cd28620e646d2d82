#include "base/threading/post_task_and_reply_impl.h"

#include <memory>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "base/threading/sequence_checker.h"
#include "base/sequenced_task_runner.h"
#include "base/threading/sequenced_task_runner_handle.h"

namespace base {

namespace {

// Carries the task to the destination and the reply back. The relay is
// owned by whichever posted closure currently carries it, so a closure that
// is dropped unrun still frees it; the closures it holds are always
// released on the origin sequence while that sequence accepts tasks.
class PostTaskAndReplyRelay {
 public:
  PostTaskAndReplyRelay(const tracked_objects::Location& from_here,
                        const Closure& task,
                        const Closure& reply)
      : from_here_(from_here),
        origin_task_runner_(SequencedTaskRunnerHandle::Get()),
        reply_(reply),
        task_(task) {}

  ~PostTaskAndReplyRelay() {
    if (!task_.is_null() || !reply_.is_null()) {
      if (!origin_task_runner_->RunsTasksOnCurrentThread() && !returning_to_origin_) {
        // Dropped unrun away from the origin: send the closures home to be
        // released there. If the origin refuses, they are released here.
        std::unique_ptr<PostTaskAndReplyRelay> rest(new PostTaskAndReplyRelay(this));
        SequencedTaskRunner* origin = rest->origin_task_runner_.get();
        origin->PostTask(from_here_, Bind(&DestroyOnOrigin, Passed(std::move(rest))));
        return;
      }
    }
    // The task's bound state goes first.
    task_.Reset();
    reply_.Reset();
  }

  static void RunTaskAndPostReply(std::unique_ptr<PostTaskAndReplyRelay> relay) {
    relay->task_.Run();
    SequencedTaskRunner* origin = relay->origin_task_runner_.get();
    tracked_objects::Location from_here = relay->from_here_;
    origin->PostTask(from_here, Bind(&RunReplyAndSelfDestruct, Passed(std::move(relay))));
  }

 private:
  // Takes over the closures of a relay that is being dropped.
  explicit PostTaskAndReplyRelay(PostTaskAndReplyRelay* dropped)
      : from_here_(dropped->from_here_),
        origin_task_runner_(std::move(dropped->origin_task_runner_)),
        reply_(std::move(dropped->reply_)),
        task_(std::move(dropped->task_)),
        returning_to_origin_(true) {}

  static void RunReplyAndSelfDestruct(std::unique_ptr<PostTaskAndReplyRelay> relay) {
    DCHECK(relay->sequence_checker_.CalledOnValidSequence());
    // The task's bound arguments are released before the reply runs.
    relay->task_.Reset();
    relay->reply_.Run();
  }

  static void DestroyOnOrigin(std::unique_ptr<PostTaskAndReplyRelay>) {}

  SequenceChecker sequence_checker_;
  const tracked_objects::Location from_here_;
  scoped_refptr<SequencedTaskRunner> origin_task_runner_;
  Closure reply_;
  Closure task_;
  bool returning_to_origin_ = false;

  DISALLOW_COPY_AND_ASSIGN(PostTaskAndReplyRelay);
};

}  // namespace

namespace internal {

bool PostTaskAndReplyImpl::PostTaskAndReply(const tracked_objects::Location& from_here,
                                            const Closure& task,
                                            const Closure& reply) {
  DCHECK(!task.is_null()) << from_here.ToString();
  DCHECK(!reply.is_null()) << from_here.ToString();
  std::unique_ptr<PostTaskAndReplyRelay> relay(new PostTaskAndReplyRelay(from_here, task, reply));
  // Posting fails only when the destination is gone; the relay is then
  // destroyed here, on the calling sequence.
  return PostTask(from_here,
                  Bind(&PostTaskAndReplyRelay::RunTaskAndPostReply, Passed(std::move(relay))));
}

}  // namespace internal

}  // namespace base
