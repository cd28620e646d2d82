#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>

#include "gtest/gtest.h"

namespace {

struct CloseState {
  int fd = -1;
  std::atomic<bool> cancel_requested{false};
  std::atomic<bool> close_returned{false};
  int result = -1;
};

// Waits for a cancellation with cancellation disabled, then closes with it
// pending: a close that were a cancellation point would end the thread
// there.
void* CloseWithCancellationPending(void* arg) {
  CloseState* state = static_cast<CloseState*>(arg);
  pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, nullptr);
  while (!state->cancel_requested)
    sched_yield();
  pthread_setcancelstate(PTHREAD_CANCEL_ENABLE, nullptr);
  state->result = close(state->fd);
  state->close_returned = true;
  pthread_testcancel();
  return nullptr;
}

TEST(CloseNoCancelTest, CloseIsNotACancellationPoint) {
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  CloseState state;
  state.fd = fds[0];
  pthread_t thread;
  ASSERT_EQ(0, pthread_create(&thread, nullptr, &CloseWithCancellationPending, &state));
  ASSERT_EQ(0, pthread_cancel(thread));
  state.cancel_requested = true;
  void* exit_value = nullptr;
  ASSERT_EQ(0, pthread_join(thread, &exit_value));

  EXPECT_EQ(PTHREAD_CANCELED, exit_value);  // at the test point, after the close
  EXPECT_TRUE(state.close_returned);
  EXPECT_EQ(0, state.result);
  EXPECT_EQ(-1, fcntl(fds[0], F_GETFD));
  EXPECT_EQ(EBADF, errno);
  EXPECT_EQ(0, close(fds[1]));
  EXPECT_EQ(-1, close(fds[1]));
  EXPECT_EQ(EBADF, errno);
}

}  // namespace
