// Dates are parsed from HTTP headers and other outside text.

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/time/pr_time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  PRTime result;
  PR_ParseTimeString(input.c_str(), 0, &result);
  PR_ParseTimeString(input.c_str(), 1, &result);
  return 0;
}
