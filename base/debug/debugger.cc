#include "base/debug/debugger.h"

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>

namespace base {
namespace debug {

bool BeingDebugged() {
  // "TracerPid:\t<pid>" in /proc/self/status is non-zero under a debugger.
  int fd;
  do {
    fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0)
    return false;
  char buf[4096];
  ssize_t total = 0;
  while (total < static_cast<ssize_t>(sizeof(buf) - 1)) {
    ssize_t n = read(fd, buf + total, sizeof(buf) - 1 - static_cast<size_t>(total));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    total += n;
  }
  close(fd);
  buf[total] = '\0';
  const char kTracerPid[] = "TracerPid:";
  const char* tracer = strstr(buf, kTracerPid);
  if (!tracer)
    return false;
  return strtol(tracer + sizeof(kTracerPid) - 1, nullptr, 10) != 0;
}

void BreakDebugger() {
  __asm__ volatile("int3");
  _exit(1);
}

}  // namespace debug
}  // namespace base
