/*
 * Wraps a MessageLoop and runs its ready tasks in the destructor body, while loop_ still exists.
 */
#include "base/test/test_message_loop.h"

#include "base/run_loop.h"

namespace base {

TestMessageLoop::TestMessageLoop() : loop_(MessageLoop::TYPE_DEFAULT) {}

TestMessageLoop::TestMessageLoop(MessageLoop::Type type) : loop_(type) {}

TestMessageLoop::~TestMessageLoop() {
  RunLoop().RunUntilIdle();
}

}  // namespace base
