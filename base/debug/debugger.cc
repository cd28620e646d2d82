#include "base/debug/debugger.h"

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>

#include "base/debug/alias.h"

namespace base {
namespace debug {

namespace {

bool is_debug_ui_suppressed = false;

// The debugger answer, computed on first use.
bool being_debugged_known = false;
bool being_debugged = false;

// Whether "TracerPid:" in /proc/self/status names a process. Uses only
// async-signal-safe calls: the crash handler may be the first to ask.
bool ReadTracerFromProcStatus() {
  int fd;
  do {
    fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0)
    return false;
  char buf[4096];
  size_t total = 0;
  while (total < sizeof(buf) - 1) {
    ssize_t n = read(fd, buf + total, sizeof(buf) - 1 - total);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    total += static_cast<size_t>(n);
  }
  close(fd);
  buf[total] = '\0';
  const char kTracerPid[] = "TracerPid:";
  const char* tracer = strstr(buf, kTracerPid);
  if (!tracer)
    return false;
  tracer += sizeof(kTracerPid) - 1;
  while (*tracer == ' ' || *tracer == '\t')
    ++tracer;
  return *tracer >= '1' && *tracer <= '9';
}

}  // namespace

bool WaitForDebugger(int wait_seconds, bool silent) {
  for (int i = 0; i < wait_seconds * 10; ++i) {
    if (BeingDebugged()) {
      if (!silent)
        BreakDebugger();
      return true;
    }
    usleep(100 * 1000);
  }
  return false;
}

bool BeingDebugged() {
  if (being_debugged_known)
    return being_debugged;
  being_debugged = ReadTracerFromProcStatus();
  being_debugged_known = true;
  return being_debugged;
}

void BreakDebugger() {
  // A distinct static keeps identical-code folding from merging this
  // function with another one.
  static int static_variable_to_make_this_function_unique = 0;
  Alias(&static_variable_to_make_this_function_unique);

  __asm__ volatile("int3");
  _exit(1);
}

void SetSuppressDebugUI(bool suppress) {
  is_debug_ui_suppressed = suppress;
}

bool IsDebugUISuppressed() {
  return is_debug_ui_suppressed;
}

}  // namespace debug
}  // namespace base
