#ifndef BASE_PROCESS_PROCESS_TEST_UTIL_H_
#define BASE_PROCESS_PROCESS_TEST_UTIL_H_

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/process/launch.h"

namespace base {

// The helper program the process tests start (built beside the test
// executable); see its source for the commands it takes.
FilePath GetTestChildProgram();

// The argument vector that runs the helper with |args|.
std::vector<std::string> TestChildArgv(const std::vector<std::string>& args);

// Launches |argv| with its stdout on a pipe (on top of the mappings in
// |options|), waits for it and returns what it printed; |exit_code| gets its
// exit code.
std::string RunAndCapture(const std::vector<std::string>& argv,
                          const LaunchOptions& options,
                          int* exit_code);

}  // namespace base

#endif  // BASE_PROCESS_PROCESS_TEST_UTIL_H_
