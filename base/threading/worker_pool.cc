#include "base/threading/worker_pool.h"

#include "base/threading/thread_local.h"

namespace base {

namespace {

// Set by a worker while it runs the pool's tasks. Never destroyed.
ThreadLocalBoolean& WorkerThreadFlag() {
  static ThreadLocalBoolean* flag = new ThreadLocalBoolean();
  return *flag;
}

}  // namespace

// static
bool WorkerPool::RunsTasksOnCurrentThread() {
  return WorkerThreadFlag().Get();
}

}  // namespace base
