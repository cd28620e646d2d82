#ifndef BASE_THREADING_TEST_FUNCTION_THREAD_H_
#define BASE_THREADING_TEST_FUNCTION_THREAD_H_

#include <functional>
#include <utility>

#include "base/logging.h"
#include "base/macros.h"
#include "base/threading/platform_thread.h"

namespace base {

// For tests of the threading primitives themselves: runs a function on a
// new joinable thread, started on construction and joined on destruction.
class TestFunctionThread : public PlatformThread::Delegate {
 public:
  explicit TestFunctionThread(std::function<void()> function) : function_(std::move(function)) {
    CHECK(PlatformThread::Create(0, this, &handle_));
  }
  ~TestFunctionThread() override { PlatformThread::Join(handle_); }

  void ThreadMain() override { function_(); }

 private:
  std::function<void()> function_;
  PlatformThreadHandle handle_;

  DISALLOW_COPY_AND_ASSIGN(TestFunctionThread);
};

}  // namespace base

#endif  // BASE_THREADING_TEST_FUNCTION_THREAD_H_
