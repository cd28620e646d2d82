#include "base/process/launch.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_file.h"
#include "base/files/scoped_temp_dir.h"
#include "base/process/process_test_util.h"
#include "base/test/scoped_feature_list.h"
#include "gtest/gtest.h"

namespace base {
namespace {

int RunForExitCode(const std::vector<std::string>& argv, const LaunchOptions& options) {
  Process process = LaunchProcess(argv, options);
  EXPECT_TRUE(process.IsValid());
  int exit_code = -100;
  EXPECT_TRUE(process.WaitForExitWithTimeout(TimeDelta::FromSeconds(30), &exit_code));
  return exit_code;
}

// Every launch test runs on both paths: spawn (the default) and fork.
class LaunchProcessTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    std::unique_ptr<FeatureList> list(new FeatureList);
    if (GetParam())
      list->InitializeFromCommandLine(kMacLaunchProcessPosixSpawn.name, std::string());
    else
      list->InitializeFromCommandLine(std::string(), kMacLaunchProcessPosixSpawn.name);
    features_.InitWithFeatureList(std::move(list));
  }

  bool spawn() const { return GetParam(); }

 private:
  test::ScopedFeatureList features_;
};

INSTANTIATE_TEST_SUITE_P(Paths, LaunchProcessTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Spawn" : "Fork");
                         });

TEST_P(LaunchProcessTest, ExitCodeAndWait) {
  LaunchOptions options;
  EXPECT_EQ(7, RunForExitCode(TestChildArgv({"exit", "7"}), options));
  options.wait = true;
  Process process = LaunchProcess(TestChildArgv({"exit", "0"}), options);
  EXPECT_TRUE(process.IsValid());
}

TEST_P(LaunchProcessTest, LaunchesTheTestBinaryItself) {
  CommandLine command_line(MakeAbsoluteFilePath(FilePath("/proc/self/exe")));
  command_line.AppendSwitchASCII("gtest_filter", "Paths/LaunchProcessTest.LaunchesTheTestBinaryItself/*");
  command_line.AppendSwitch("gtest_list_tests");
  int exit_code = -1;
  std::string output = RunAndCapture(command_line.argv(), LaunchOptions(), &exit_code);
  EXPECT_EQ(0, exit_code);
  EXPECT_NE(std::string::npos, output.find("LaunchesTheTestBinaryItself")) << output;
}

TEST_P(LaunchProcessTest, MissingProgramIsAnInvalidProcess) {
  testing::internal::CaptureStderr();
  Process process = LaunchProcess({"/nonexistent/orbelle-no-such-program"}, LaunchOptions());
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(process.IsValid());
  // The fork path learns of the failed exec from the child.
  EXPECT_NE(std::string::npos, log.find(spawn() ? "posix_spawnp(" : "failed to execvp")) << log;
}

TEST_P(LaunchProcessTest, StdinIsDevNullUnlessMapped) {
  int exit_code = -1;
  EXPECT_EQ("", RunAndCapture(TestChildArgv({"cat"}), LaunchOptions(), &exit_code));
  EXPECT_EQ(0, exit_code);

  int in[2];
  ASSERT_EQ(0, pipe(in));
  ASSERT_EQ(5, write(in[1], "input", 5));
  close(in[1]);
  FileHandleMappingVector mappings = {{in[0], STDIN_FILENO}};
  LaunchOptions options;
  options.fd_mappings = &mappings;
  EXPECT_EQ("input", RunAndCapture(TestChildArgv({"cat"}), options, &exit_code));
  close(in[0]);
}

TEST_P(LaunchProcessTest, OnlyMappedDescriptorsAreInherited) {
  int fds[2];
  ASSERT_EQ(0, pipe(fds));  // Not close-on-exec.
  ScopedFD a(fds[0]), b(fds[1]);
  LaunchOptions options;
  EXPECT_EQ(0, RunForExitCode(TestChildArgv({"is-closed", std::to_string(fds[0])}), options));
  FileHandleMappingVector mappings = {{fds[0], fds[0]}};
  options.fd_mappings = &mappings;
  EXPECT_EQ(1, RunForExitCode(TestChildArgv({"is-closed", std::to_string(fds[0])}), options));

  // Kept even when it is close-on-exec here.
  int cloexec_fds[2];
  ASSERT_EQ(0, pipe2(cloexec_fds, O_CLOEXEC));
  ScopedFD c(cloexec_fds[0]), d(cloexec_fds[1]);
  FileHandleMappingVector identity = {{cloexec_fds[0], cloexec_fds[0]}};
  options.fd_mappings = &identity;
  EXPECT_EQ(1,
            RunForExitCode(TestChildArgv({"is-closed", std::to_string(cloexec_fds[0])}), options));
}

TEST_P(LaunchProcessTest, SwappedDescriptors) {
  // Two pipes whose write ends trade places in the child.
  int p1[2], p2[2];
  ASSERT_EQ(0, pipe(p1));
  ASSERT_EQ(0, pipe(p2));
  ScopedFD r1(p1[0]), r2(p2[0]);
  ScopedFD w1(p1[1]), w2(p2[1]);
  FileHandleMappingVector mappings = {{w1.get(), w2.get()}, {w2.get(), w1.get()}};
  LaunchOptions options;
  options.fd_mappings = &mappings;
  // Writing to the child's w1 reaches our second pipe.
  EXPECT_EQ(0,
            RunForExitCode(TestChildArgv({"write-fd", std::to_string(w1.get()), "two"}), options));
  EXPECT_EQ(0,
            RunForExitCode(TestChildArgv({"write-fd", std::to_string(w2.get()), "one"}), options));
  w1.reset();
  w2.reset();
  char buf[8];
  EXPECT_EQ(3, read(r1.get(), buf, sizeof(buf)));
  EXPECT_EQ("one", std::string(buf, 3));
  EXPECT_EQ(3, read(r2.get(), buf, sizeof(buf)));
  EXPECT_EQ("two", std::string(buf, 3));
}

TEST_P(LaunchProcessTest, NewProcessGroup) {
  LaunchOptions options;
  EXPECT_EQ(1, RunForExitCode(TestChildArgv({"group-leader"}), options));
  options.new_process_group = true;
  EXPECT_EQ(0, RunForExitCode(TestChildArgv({"group-leader"}), options));
}

TEST_P(LaunchProcessTest, EnvironmentChanges) {
  setenv("ORBELLE_LAUNCH_KEPT", "kept", 1);
  LaunchOptions options;
  int exit_code;
  EXPECT_EQ("kept",
            RunAndCapture(TestChildArgv({"env", "ORBELLE_LAUNCH_KEPT"}), options, &exit_code));
  options.environment_changes["ORBELLE_LAUNCH_NEW"] = "new";
  options.environment_changes["ORBELLE_LAUNCH_KEPT"] = "";
  EXPECT_EQ("new",
            RunAndCapture(TestChildArgv({"env", "ORBELLE_LAUNCH_NEW"}), options, &exit_code));
  EXPECT_EQ("<unset>",
            RunAndCapture(TestChildArgv({"env", "ORBELLE_LAUNCH_KEPT"}), options, &exit_code));
  LaunchOptions cleared;
  cleared.clear_environment = true;
  EXPECT_EQ("<unset>", RunAndCapture(TestChildArgv({"env", "PATH"}), cleared, &exit_code));
  unsetenv("ORBELLE_LAUNCH_KEPT");
}

TEST_P(LaunchProcessTest, CurrentDirectoryExecPathAndDelegate) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  LaunchOptions options;
  options.current_directory = dir.GetPath();
  int exit_code;
  EXPECT_EQ(MakeAbsoluteFilePath(dir.GetPath()).value(),
            RunAndCapture(TestChildArgv({"pwd"}), options, &exit_code));

  LaunchOptions exec_options;
  exec_options.exec_path = GetTestChildProgram();
  EXPECT_EQ("pretend-name", RunAndCapture({"pretend-name", "argv0"}, exec_options, &exit_code));

  // The delegate runs in the child, after the shuffle: its stdout is ours.
  class WritingDelegate : public LaunchOptions::PreExecDelegate {
   public:
    void RunBeforeExec() override { (void)!write(STDOUT_FILENO, "pre:", 4); }
  } delegate;
  LaunchOptions delegate_options;
  delegate_options.pre_exec_delegate = &delegate;
  EXPECT_EQ("pre:x",
            RunAndCapture(TestChildArgv({"write-fd", "1", "x"}), delegate_options, &exit_code));
}

// Records the operations of a shuffle instead of doing them.
class RecordingDelegate : public InjectionDelegate {
 public:
  bool Duplicate(int* result, int fd) override {
    *result = next_duplicate_++;
    log_ += "dup " + std::to_string(fd) + "->" + std::to_string(*result) + "; ";
    return true;
  }
  bool Move(int src, int dest) override {
    log_ += "move " + std::to_string(src) + "->" + std::to_string(dest) + "; ";
    return true;
  }
  void Close(int fd) override { log_ += "close " + std::to_string(fd) + "; "; }

  std::string log_;
  int next_duplicate_ = 100;
};

TEST(InjectiveMultimapTest, Shuffles) {
  const struct {
    InjectiveMultimap arcs;
    const char* expected;
  } cases[] = {
      {{{4, 5, false}, {5, 4, false}}, "dup 5->100; move 4->5; move 100->4; close 100; "},
      {{{3, 3, false}}, ""},
      {{{3, 7, true}}, "move 3->7; close 3; "},
      // The source is closed by its last user only.
      {{{3, 7, true}, {3, 8, false}}, "move 3->7; move 3->8; close 3; "},
      // A source that a later arc overwrites is not closed.
      {{{3, 7, true}, {9, 3, false}}, "move 3->7; move 9->3; "},
  };
  for (const auto& c : cases) {
    InjectiveMultimap arcs = c.arcs;
    RecordingDelegate delegate;
    EXPECT_TRUE(PerformInjectiveMultimapDestructive(&arcs, &delegate));
    EXPECT_EQ(c.expected, delegate.log_);
  }
}

TEST(InjectiveMultimapTest, MoreThanSixteenTemporaries) {
  // A ring of 18 moves k -> k+1: each arc's target is the next arc's source.
  InjectiveMultimap arcs;
  for (int k = 0; k < 18; ++k)
    arcs.push_back(InjectionArc(10 + k, 11 + k, false));
  RecordingDelegate delegate;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(PerformInjectiveMultimapDestructive(&arcs, &delegate));
  std::string log = testing::internal::GetCapturedStderr();
  size_t overflows = 0;
  for (size_t pos = 0; (pos = log.find("overflowed extra_fds", pos)) != std::string::npos; ++pos)
    ++overflows;
  EXPECT_EQ(1u, overflows);  // 17 temporaries, 16 recorded.
  // Only the recorded temporaries are closed at the end.
  size_t closes = 0;
  for (size_t pos = 0; (pos = delegate.log_.find("close", pos)) != std::string::npos; ++pos)
    ++closes;
  EXPECT_EQ(16u, closes);
}

TEST(InjectiveMultimapDeathTest, DuplicateTargets) {
  InjectiveMultimap arcs = {{3, 5, false}, {4, 5, false}};
  RecordingDelegate delegate;
  EXPECT_DEATH(PerformInjectiveMultimapDestructive(&arcs, &delegate), "Both fd 3 and 4 map to 5");
}

TEST(GetMaxFdsTest, AtLeastTheStandardDescriptors) {
  EXPECT_GE(GetMaxFds(), 3u);
}

}  // namespace
}  // namespace base
