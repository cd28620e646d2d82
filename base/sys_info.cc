#include "base/sys_info.h"

#include <unistd.h>

#include "base/logging.h"

namespace base {

namespace {

int ComputeNumberOfProcessors() {
  long res = sysconf(_SC_NPROCESSORS_CONF);
  if (res == -1) {
    NOTREACHED();
    return 1;
  }
  return static_cast<int>(res);
}

}  // namespace

// static
int SysInfo::NumberOfProcessors() {
  static const int number_of_processors = ComputeNumberOfProcessors();
  return number_of_processors;
}

// static
size_t SysInfo::VMAllocationGranularity() {
  return static_cast<size_t>(getpagesize());
}

// static
TimeDelta SysInfo::Uptime() {
  // The tick clock counts from the machine's start.
  return TimeTicks::Now() - TimeTicks();
}

}  // namespace base
