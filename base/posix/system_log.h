#ifndef BASE_POSIX_SYSTEM_LOG_H_
#define BASE_POSIX_SYSTEM_LOG_H_

#include <string>

namespace base {

// Sends |text| to the system log at |priority| (0 emergency .. 7 debug).
// Kept apart from logging.cc because <syslog.h> defines LOG_INFO and friends
// as macros, which would replace the logging severities.
void WriteToSystemLog(int priority, const std::string& text);

}  // namespace base

#endif  // BASE_POSIX_SYSTEM_LOG_H_
