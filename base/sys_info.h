#ifndef BASE_SYS_INFO_H_
#define BASE_SYS_INFO_H_

#include <stddef.h>

#include "base/time/time.h"

namespace base {

// Facts about the machine.
class SysInfo {
 public:
  // Configured processors (not only the online ones); computed once.
  static int NumberOfProcessors();

  // The granularity of virtual-memory allocations: the page size.
  static size_t VMAllocationGranularity();

  // Time since the machine started.
  static TimeDelta Uptime();
};

}  // namespace base

#endif  // BASE_SYS_INFO_H_
