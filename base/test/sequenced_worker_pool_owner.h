#ifndef BASE_TEST_SEQUENCED_WORKER_POOL_OWNER_H_
#define BASE_TEST_SEQUENCED_WORKER_POOL_OWNER_H_

#include <stddef.h>

#include <string>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/run_loop.h"
#include "base/synchronization/lock.h"
#include "base/threading/sequenced_worker_pool.h"

namespace base {

class MessageLoop;

// Owns a worker pool and, on destruction, shuts it down and waits (running
// the constructing thread's message loop) until the pool object is gone.
class SequencedWorkerPoolOwner : public SequencedWorkerPool::TestingObserver {
 public:
  SequencedWorkerPoolOwner(size_t max_threads, const std::string& thread_name_prefix);
  ~SequencedWorkerPoolOwner() override;

  const scoped_refptr<SequencedWorkerPool>& pool() { return pool_; }

  // Runs once, just before the pool waits for its shutdown.
  void SetWillWaitForShutdownCallback(const Closure& callback) {
    will_wait_for_shutdown_callback_ = callback;
  }

  int has_work_call_count() const;

 private:
  // SequencedWorkerPool::TestingObserver:
  void OnHasWork() override;
  void WillWaitForShutdown() override;
  void OnDestruct() override;

  RunLoop exit_loop_;
  MessageLoop* const constructor_message_loop_;
  scoped_refptr<SequencedWorkerPool> pool_;
  Closure will_wait_for_shutdown_callback_;

  mutable Lock has_work_lock_;
  int has_work_call_count_;

  DISALLOW_COPY_AND_ASSIGN(SequencedWorkerPoolOwner);
};

}  // namespace base

#endif  // BASE_TEST_SEQUENCED_WORKER_POOL_OWNER_H_
