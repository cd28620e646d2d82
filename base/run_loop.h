#ifndef BASE_RUN_LOOP_H_
#define BASE_RUN_LOOP_H_

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/weak_ptr.h"
#include "base/threading/thread_checker.h"

namespace base {

class MessageLoop;

// Runs the current thread's message loop until quit, or until nothing is
// left to do. Run loops nest; each object runs once.
class RunLoop {
 public:
  RunLoop();
  ~RunLoop();

  // Runs until Quit (or a quit closure) is called. A Quit before Run makes
  // Run return at once.
  void Run();

  // Runs every task that is ready, including those they post, and returns
  // when none is left; delayed tasks not yet due stay queued. A task that
  // always reposts itself without a delay therefore keeps it running.
  void RunUntilIdle();

  bool running() const { return is_running_; }

  // Quits once this loop is the innermost; a quit of an outer loop while a
  // nested one runs takes effect when the nested one ends.
  void Quit();

  // Quits the next time the message loop finds nothing to do.
  void QuitWhenIdle();

  // Closures that call Quit or QuitWhenIdle; they do nothing once this run
  // loop is gone.
  Closure QuitClosure();
  Closure QuitWhenIdleClosure();

 private:
  friend class MessageLoop;

  // Returns false when the loop must not run (already quit).
  bool BeforeRun();
  void AfterRun();

  MessageLoop* loop_;

  // The run loop that was innermost when this one started.
  RunLoop* previous_run_loop_;

  // 1 for an outermost loop; 0 before running.
  int run_depth_;

  bool run_called_;
  bool quit_called_;
  bool is_running_;
  bool quit_when_idle_;

  ThreadChecker thread_checker_;

  WeakPtrFactory<RunLoop> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(RunLoop);
};

}  // namespace base

#endif  // BASE_RUN_LOOP_H_
