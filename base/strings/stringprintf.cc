/*
 * Formats into a stack buffer first and moves to heap buffers when the text does not fit,
 * appending only a complete result. The public functions all go through StringAppendV, which looks
 * after errno around AppendV.
 */
#include "base/strings/stringprintf.h"

#include <errno.h>
#include <stdio.h>

#include <vector>

#include "base/logging.h"

namespace base {

namespace {

// Larger results are refused rather than risking runaway allocations.
constexpr size_t kMaxSize = 32 * 1024 * 1024;

int FormatV(char* buffer, size_t size, const char* format, va_list ap)
    PRINTF_FORMAT(3, 0);
// Works on a copy of |ap| because vsnprintf uses its list up, and AppendV may format the same
// arguments again.
int FormatV(char* buffer, size_t size, const char* format, va_list ap) {
  va_list ap_copy;
  va_copy(ap_copy, ap);
  int result = vsnprintf(buffer, size, format, ap_copy);
  va_end(ap_copy);
  return result;
}

void AppendV(std::string* dst, const char* format, va_list ap) PRINTF_FORMAT(2, 0);
void AppendV(std::string* dst, const char* format, va_list ap) {
  // Most text fits on the stack and is formatted once.
  char stack_buf[1024];
  int result = FormatV(stack_buf, sizeof(stack_buf), format, ap);
  if (result >= 0 && static_cast<size_t>(result) < sizeof(stack_buf)) {
    dst->append(stack_buf, static_cast<size_t>(result));
    return;
  }

  size_t mem_length = sizeof(stack_buf);
  while (true) {
    if (result < 0) {
      // With errno 0 or EOVERFLOW the needed size is unknown, so the buffer doubles, from 1024 to
      // 2048 and on, until kMaxSize ends the loop.
      if (errno != 0 && errno != EOVERFLOW)
        return;
      mem_length *= 2;
    } else {
      // The result excludes the NUL: 1024 characters need 1025 bytes.
      mem_length = static_cast<size_t>(result) + 1;
    }

    if (mem_length > kMaxSize) {
      LOG(WARNING) << "Unable to printf the requested string due to size.";
      return;
    }

    std::vector<char> mem_buf(mem_length);
    result = FormatV(&mem_buf[0], mem_length, format, ap);
    if (result >= 0 && static_cast<size_t>(result) < mem_length) {
      dst->append(&mem_buf[0], static_cast<size_t>(result));
      return;
    }
  }
}

}  // namespace

void StringAppendV(std::string* dst, const char* format, va_list ap) {
  const int saved_errno = errno;
  // Cleared so that AppendV does not mistake an old error for a new one.
  errno = 0;
  AppendV(dst, format, ap);
  if (errno == 0)
    errno = saved_errno;
}

std::string StringPrintf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string result;
  StringAppendV(&result, format, ap);
  va_end(ap);
  return result;
}

const std::string& SStringPrintf(std::string* dst, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  // Cleared before formatting, so no argument may point into |dst|.
  dst->clear();
  StringAppendV(dst, format, ap);
  va_end(ap);
  return *dst;
}

void StringAppendF(std::string* dst, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  StringAppendV(dst, format, ap);
  va_end(ap);
}

}  // namespace base
