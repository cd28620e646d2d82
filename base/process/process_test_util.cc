/*
 * Starts the test helper and collects its output. TestChildArgv puts the helper's path in front of
 * the arguments, and RunAndCapture launches such a vector, drains the child's stdout and only then
 * collects its exit code.
 */
#include "base/process/process_test_util.h"

#include <unistd.h>

#include "base/files/file_util.h"
#include "base/files/scoped_file.h"
#include "base/path_service.h"
#include "base/posix/eintr_wrapper.h"
#include "gtest/gtest.h"

namespace base {

FilePath GetTestChildProgram() {
  FilePath exe_dir;
  EXPECT_TRUE(PathService::Get(DIR_EXE, &exe_dir));
  return exe_dir.Append("process_test_child");
}

std::vector<std::string> TestChildArgv(const std::vector<std::string>& args) {
  std::vector<std::string> argv = args;
  argv.insert(argv.begin(), GetTestChildProgram().value());
  return argv;
}

std::string RunAndCapture(const std::vector<std::string>& argv,
                          const LaunchOptions& options,
                          int* exit_code) {
  int out[2];
  EXPECT_EQ(0, pipe(out));
  ScopedFD read_end(out[0]);
  FileHandleMappingVector mappings;
  if (options.fd_mappings)
    mappings = *options.fd_mappings;
  mappings.push_back(std::make_pair(out[1], STDOUT_FILENO));
  LaunchOptions with_stdout = options;
  // Points at a local vector, so with_stdout must not be used beyond this call; the caller's own
  // mappings stay unchanged.
  with_stdout.fd_mappings = &mappings;
  Process process = LaunchProcess(argv, with_stdout);
  // A pipe reports end of file only when no write end is open, so keeping this copy would make the
  // read loop below hang.
  close(out[1]);
  EXPECT_TRUE(process.IsValid());
  std::string output;
  char buf[256];
  ssize_t n;
  // Reading comes before waiting because a child that fills the pipe blocks until someone drains
  // it, and would never exit.
  while ((n = HANDLE_EINTR(read(read_end.get(), buf, sizeof(buf)))) > 0)
    output.append(buf, static_cast<size_t>(n));
  EXPECT_TRUE(process.WaitForExitWithTimeout(TimeDelta::FromSeconds(60), exit_code));
  return output;
}

}  // namespace base
