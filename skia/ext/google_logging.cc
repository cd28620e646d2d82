// Skia's debug prints and assertion texts go to the program's log.

#include <stdarg.h>

#include <string>

#include "base/logging.h"
#include "base/strings/stringprintf.h"
#include "skia/include/core/SkTypes.h"

// Formats a printf-style message and logs it under the caller's file and line, as FATAL or INFO. A
// severity below the minimum log level returns early, before any formatting work is done.
void SkDebugf_FileLine(const char* file, int line, bool fatal,
                       const char* format, ...) {
  const logging::LogSeverity severity =
      fatal ? logging::LOG_FATAL : logging::LOG_INFO;
  if (severity < logging::GetMinLogLevel())
    return;
  va_list ap;
  va_start(ap, format);
  std::string message;
  base::StringAppendV(&message, format, ap);
  va_end(ap);
  logging::LogMessage(file, line, severity).stream() << message;
}
