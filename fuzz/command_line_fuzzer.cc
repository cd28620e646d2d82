// The program's own command line, with the feature lists and verbose-logging
// patterns read from it.

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/feature_list.h"
#include "base/logging.h"
#include "base/strings/string_split.h"
#include "base/vlog.h"

namespace {

// Refused input is logged; the logs would only slow the search.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Arguments are separated by NUL bytes, as in /proc/self/cmdline.
  std::vector<std::string> argv = {"program"};
  for (const std::string& arg :
       base::SplitString(std::string(reinterpret_cast<const char*>(data), size),
                         std::string(1, '\0'), base::kKeepWhitespace, base::kSplitAll)) {
    argv.push_back(arg);
  }
  base::CommandLine command_line(argv);
  command_line.GetCommandLineString();

  base::FeatureList feature_list;
  feature_list.InitializeFromCommandLine(command_line.GetSwitchValueASCII("enable-features"),
                                         command_line.GetSwitchValueASCII("disable-features"));

  int min_log_level = 0;
  logging::VlogInfo vlog_info(command_line.GetSwitchValueASCII("v"),
                              command_line.GetSwitchValueASCII("vmodule"), &min_log_level);
  for (const char* file : {"base/logging.cc", "media/filters/chunk_demuxer.cc", "x.h", ""})
    vlog_info.GetVlogLevel(file);
  return 0;
}
