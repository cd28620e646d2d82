// Trace category filters and options come from the command line and from
// whoever starts a recording.

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/logging.h"
#include "base/trace_event/trace_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  // The category filter, then after the first newline the options.
  size_t newline = input.find('\n');
  std::string filter = input.substr(0, newline);
  std::string options = newline == std::string::npos ? std::string() : input.substr(newline + 1);

  base::trace_event::TraceConfig config(filter, options);
  const char* groups[] = {"media", "media,audio", "disabled-by-default-memory-infra", "a,b",
                          "toplevel"};
  bool enabled[5];
  for (size_t i = 0; i < 5; ++i)
    enabled[i] = config.IsCategoryGroupEnabled(groups[i]);

  // Merging a configuration into a copy of itself enables nothing new.
  base::trace_event::TraceConfig merged(config);
  merged.Merge(config);
  for (size_t i = 0; i < 5; ++i)
    CHECK_EQ(enabled[i], merged.IsCategoryGroupEnabled(groups[i]));

  merged.Clear();
  return 0;
}
