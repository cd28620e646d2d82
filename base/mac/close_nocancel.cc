#include <sys/syscall.h>
#include <unistd.h>

// Every close() in the process comes here instead of the C library's. The
// bare system call is not a thread-cancellation point, so a close is never
// abandoned midway by a pending cancellation; and Linux releases the
// descriptor even when it reports EINTR, so it is never left in doubt.
extern "C" int close(int fd) {
  return static_cast<int>(syscall(SYS_close, fd));
}
