#include "base/process/process_handle.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/strings/stringprintf.h"

namespace base {

ProcessId GetCurrentProcId() {
  return getpid();
}

ProcessHandle GetCurrentProcessHandle() {
  return GetCurrentProcId();
}

ProcessId GetProcId(ProcessHandle process) {
  return process;
}

ProcessId GetParentProcessId(ProcessHandle process) {
  // /proc/<pid>/stat reads "pid (comm) state ppid ...". The command name may
  // itself hold spaces and parentheses, so parse from the last ')'.
  std::string stat;
  if (!ReadFileToString(FilePath(StringPrintf("/proc/%d/stat", process)), &stat))
    return -1;
  size_t close_paren = stat.rfind(')');
  if (close_paren == std::string::npos)
    return -1;
  char state = 0;
  int ppid = -1;
  if (sscanf(stat.c_str() + close_paren + 1, " %c %d", &state, &ppid) != 2)
    return -1;
  // A zombie reaped meanwhile reads like a live process until it is gone;
  // its parent id is still right.
  return ppid;
}

}  // namespace base
