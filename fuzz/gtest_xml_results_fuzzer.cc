// The launcher reads each child's result file back; a child may write
// anything into it.

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "base/logging.h"
#include "base/test/gtest_xml_util.h"

namespace {

// Refused input is logged; the logs would only slow the search.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<base::TestResult> results;
  bool crashed = false;
  base::ProcessGTestOutputContents(std::string(reinterpret_cast<const char*>(data), size),
                                   &results, &crashed);
  return 0;
}
