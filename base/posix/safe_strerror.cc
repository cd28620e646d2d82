#include "base/posix/safe_strerror.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

namespace base {

namespace {

// glibc declares the GNU strerror_r under _GNU_SOURCE, which g++ always
// defines; these overloads accept either flavour and report success the
// XSI way (0 on success) while copying the text into |buf|.
[[maybe_unused]] int StrerrorResult(int result, char* /*buf*/, size_t /*len*/) {
  return result;
}

int StrerrorResult(char* result, char* buf, size_t len) {
  if (result != buf) {
    strncpy(buf, result, len - 1);
    buf[len - 1] = '\0';
  }
  return 0;
}

}  // namespace

std::string safe_strerror(int err) {
  constexpr size_t kBufferSize = 256;
  char buf[kBufferSize];
  const int saved_errno = errno;
  errno = 0;
  int result = StrerrorResult(strerror_r(err, buf, kBufferSize), buf, kBufferSize);
  if (result == 0) {
    buf[kBufferSize - 1] = '\0';
  } else {
    int strerror_error = errno != 0 ? errno : result;
    snprintf(buf, kBufferSize, "Error %d while retrieving error %d", strerror_error,
             err);
  }
  errno = saved_errno;
  return std::string(buf);
}

}  // namespace base
