#ifndef TETHER_EDK_TEST_TEST_IO_THREAD_H_
#define TETHER_EDK_TEST_TEST_IO_THREAD_H_

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/threading/thread.h"

namespace tether {
namespace edk {
namespace test {

// A started thread with an I/O message loop, for channels in tests.
class TestIOThread {
 public:
  TestIOThread();
  TestIOThread(const TestIOThread&) = delete;
  TestIOThread& operator=(const TestIOThread&) = delete;
  ~TestIOThread();

  scoped_refptr<base::SingleThreadTaskRunner> task_runner() { return thread_.task_runner(); }

  // Runs |task| on the thread and waits until it has run.
  void PostTaskAndWait(const base::Closure& task);

 private:
  base::Thread thread_;
};

}  // namespace test
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_TEST_TEST_IO_THREAD_H_
