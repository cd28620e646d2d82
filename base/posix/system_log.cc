#include "base/posix/system_log.h"

#include <errno.h>
#include <syslog.h>

namespace base {

void WriteToSystemLog(int priority, const std::string& text) {
  openlog(program_invocation_short_name, LOG_NDELAY, LOG_USER);
  syslog(priority, "%s", text.c_str());
  closelog();
}

}  // namespace base
