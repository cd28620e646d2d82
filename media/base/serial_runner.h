#ifndef MEDIA_BASE_SERIAL_RUNNER_H_
#define MEDIA_BASE_SERIAL_RUNNER_H_

#include <deque>
#include <memory>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "media/base/pipeline_status.h"

namespace base {
class SingleThreadTaskRunner;
}

namespace media {

// Runs asynchronous steps one after another on the current thread's task
// runner, stopping at the first one that reports an error, then runs a done
// callback with the final status. Destroying the runner cancels whatever is
// still to come, the done callback included.
class SerialRunner {
 public:
  typedef base::Callback<void(const base::Closure&)> BoundClosure;
  typedef base::Callback<void(const PipelineStatusCB&)> BoundPipelineStatusCB;

  // The steps of a series. Every form is stored as a status step.
  class Queue {
   public:
    Queue();
    Queue(const Queue& other);
    ~Queue();

    // A closure step: runs |closure| and continues with PIPELINE_OK.
    void Push(const base::Closure& closure);
    // Handed a closure, continues once it runs.
    void Push(const BoundClosure& bound_closure);
    // Handed a status callback, continues or ends with what it reports.
    void Push(const BoundPipelineStatusCB& bound_fn);

   private:
    friend class SerialRunner;

    BoundPipelineStatusCB Pop();
    bool empty() const { return bound_fns_.empty(); }

    std::deque<BoundPipelineStatusCB> bound_fns_;
  };

  // The first step, if any, has started when this returns; the done
  // callback never runs inside this call.
  static std::unique_ptr<SerialRunner> Run(const Queue& bound_fns,
                                           const PipelineStatusCB& done_cb);

  ~SerialRunner();

 private:
  SerialRunner(const Queue& bound_fns, const PipelineStatusCB& done_cb);

  void RunNextInSeries(PipelineStatus last_status);

  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  Queue bound_fns_;
  PipelineStatusCB done_cb_;

  // Declared last: destroyed first, so late completions find nothing.
  base::WeakPtrFactory<SerialRunner> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(SerialRunner);
};

}  // namespace media

#endif  // MEDIA_BASE_SERIAL_RUNNER_H_
