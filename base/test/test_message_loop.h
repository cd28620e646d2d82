#ifndef BASE_TEST_TEST_MESSAGE_LOOP_H_
#define BASE_TEST_TEST_MESSAGE_LOOP_H_

#include "base/macros.h"
#include "base/message_loop/message_loop.h"

namespace base {

// A message loop for a test's scope that runs its ready tasks before it goes,
// so nothing posted by the test is silently dropped.
class TestMessageLoop {
 public:
  TestMessageLoop();
  explicit TestMessageLoop(MessageLoop::Type type);
  ~TestMessageLoop();

  const scoped_refptr<SingleThreadTaskRunner>& task_runner() { return loop_.task_runner(); }

 private:
  MessageLoop loop_;

  DISALLOW_COPY_AND_ASSIGN(TestMessageLoop);
};

}  // namespace base

#endif  // BASE_TEST_TEST_MESSAGE_LOOP_H_
