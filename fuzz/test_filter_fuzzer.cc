// Test filters come from the command line and from filter files.

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "base/strings/pattern.h"
#include "base/test/launcher/test_launcher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> positive;
  std::vector<std::string> negative;
  base::ParseGTestFilter(input, &positive, &negative);
  base::ParseTestFilterFile(input, &positive, &negative);
  // The launcher matches every pattern against every test name.
  static const char* const kNames[] = {"Suite.Test", "Suite.DISABLED_Test", "A/B.C/0",
                                       "LongerSuiteName.SomeTestName"};
  for (const auto* patterns : {&positive, &negative}) {
    for (const std::string& pattern : *patterns) {
      for (const char* name : kNames)
        base::MatchPattern(name, pattern);
    }
  }
  return 0;
}
