#include "base/test/launcher/unit_test_launcher.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/base_paths.h"
#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_file.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/path_service.h"
#include "base/process/launch.h"
#include "base/process/process.h"
#include "base/strings/string_number_conversions.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Generous: the machine may be busy with other builds and test runs.
const TimeDelta kRunTimeout = TimeDelta::FromMinutes(3);

// Runs the launcher self-test executable and reads back what it left.
class LauncherProcessTest : public testing::Test {
 protected:
  struct Run {
    int exit_code = -2;
    std::string output;
    std::unique_ptr<Value> summary_value;
    const DictionaryValue* summary = nullptr;
  };

  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    FilePath exe_dir;
    ASSERT_TRUE(PathService::Get(DIR_EXE, &exe_dir));
    program_ = exe_dir.AppendASCII("launcher_selftest");
    ASSERT_TRUE(PathExists(program_)) << program_.value();
  }

  FilePath Path(const char* name) const { return temp_dir_.GetPath().AppendASCII(name); }

  // The launcher's command line with the summary switch and `args`.
  CommandLine MakeCommandLine(const std::vector<std::string>& args) const {
    CommandLine command_line(program_);
    command_line.AppendSwitchPath("test-launcher-summary-output", Path("summary.json"));
    for (const std::string& arg : args)
      command_line.AppendArg(arg);
    return command_line;
  }

  Process Start(const std::vector<std::string>& args,
                const EnvironmentMap& environment = EnvironmentMap()) {
    output_fd_.reset(open(Path("output.txt").value().c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600));
    EXPECT_TRUE(output_fd_.is_valid());
    FileHandleMappingVector fds = {{output_fd_.get(), STDOUT_FILENO},
                                   {output_fd_.get(), STDERR_FILENO}};
    LaunchOptions options;
    options.fd_mappings = &fds;
    options.environment_changes["LAUNCHER_SELFTEST_STATE_DIR"] = temp_dir_.GetPath().value();
    // Bot mode of the outer run must not leak in (an empty value unsets).
    options.environment_changes["ORBELLE_TEST_LAUNCHER_BOT_MODE"] = std::string();
    for (const auto& change : environment)
      options.environment_changes[change.first] = change.second;
    return LaunchProcess(MakeCommandLine(args), options);
  }

  Run Finish(const Process& process) {
    Run run;
    EXPECT_TRUE(process.IsValid());
    if (!process.WaitForExitWithTimeout(kRunTimeout, &run.exit_code)) {
      ADD_FAILURE() << "the launcher did not finish";
      process.Terminate(1, true);
    }
    ReadFileToString(Path("output.txt"), &run.output);
    std::string json;
    if (ReadFileToString(Path("summary.json"), &json)) {
      run.summary_value = JSONReader().ReadToValue(json);
      if (run.summary_value)
        run.summary_value->GetAsDictionary(&run.summary);
    }
    return run;
  }

  Run RunLauncher(const std::vector<std::string>& args,
                  const EnvironmentMap& environment = EnvironmentMap()) {
    return Finish(Start(args, environment));
  }

  // The statuses of every attempt of `test` in the last iteration.
  static std::vector<std::string> Statuses(const Run& run, const std::string& test) {
    std::vector<std::string> statuses;
    const ListValue* iterations = nullptr;
    const DictionaryValue* iteration = nullptr;
    const Value* results_value = nullptr;
    const ListValue* results = nullptr;
    if (!run.summary || !run.summary->GetList("per_iteration_data", &iterations) ||
        iterations->empty() ||
        !iterations->GetDictionary(iterations->GetSize() - 1, &iteration) ||
        !iteration->GetWithoutPathExpansion(test, &results_value) ||
        !results_value->GetAsList(&results)) {
      return statuses;
    }
    for (size_t i = 0; i < results->GetSize(); ++i) {
      const DictionaryValue* result = nullptr;
      std::string status;
      if (results->GetDictionary(i, &result) && result->GetString("status", &status))
        statuses.push_back(status);
    }
    return statuses;
  }

  // The output snippet of the last attempt of `test`.
  static std::string LastSnippet(const Run& run, const std::string& test) {
    const ListValue* iterations = nullptr;
    const DictionaryValue* iteration = nullptr;
    const Value* results_value = nullptr;
    const ListValue* results = nullptr;
    const DictionaryValue* result = nullptr;
    std::string snippet;
    if (run.summary && run.summary->GetList("per_iteration_data", &iterations) &&
        !iterations->empty() &&
        iterations->GetDictionary(iterations->GetSize() - 1, &iteration) &&
        iteration->GetWithoutPathExpansion(test, &results_value) &&
        results_value->GetAsList(&results) && !results->empty() &&
        results->GetDictionary(results->GetSize() - 1, &result)) {
      result->GetString("output_snippet", &snippet);
    }
    return snippet;
  }

  // The tests of the last iteration.
  static std::set<std::string> TestsRun(const Run& run) {
    std::set<std::string> tests;
    const ListValue* iterations = nullptr;
    const DictionaryValue* iteration = nullptr;
    if (run.summary && run.summary->GetList("per_iteration_data", &iterations) &&
        !iterations->empty() && iterations->GetDictionary(iterations->GetSize() - 1, &iteration)) {
      for (DictionaryValue::Iterator it(*iteration); !it.IsAtEnd(); it.Advance())
        tests.insert(it.key());
    }
    return tests;
  }

  static std::set<std::string> GlobalTags(const Run& run) {
    std::set<std::string> tags;
    const ListValue* list = nullptr;
    if (run.summary && run.summary->GetList("global_tags", &list)) {
      for (size_t i = 0; i < list->GetSize(); ++i) {
        std::string tag;
        if (list->GetString(i, &tag))
          tags.insert(tag);
      }
    }
    return tags;
  }

  // Launched children are counted by the launcher trace.
  size_t ProcessesLaunched() const {
    std::string json;
    if (!ReadFileToString(Path("trace.json"), &json))
      return 0;
    std::unique_ptr<Value> value = JSONReader().ReadToValue(json);
    const ListValue* list = nullptr;
    return value && value->GetAsList(&list) ? list->GetSize() : 0;
  }

  ScopedTempDir temp_dir_;
  FilePath program_;
  ScopedFD output_fd_;
};

TEST_F(LauncherProcessTest, PassingTestsRunInBatchesAndSucceed) {
  const std::string xml_dir = Path("xml").value() + "/";
  Run run = RunLauncher({"--gtest_filter=SelfTestPass.*", "--test-launcher-jobs=3",
                         "--test-launcher-batch-limit=5",
                         "--test-launcher-trace=" + Path("trace.json").value(),
                         "--gtest_output=xml:" + xml_dir});
  EXPECT_EQ(0, run.exit_code) << run.output;
  ASSERT_TRUE(run.summary) << run.output;
  EXPECT_EQ(12u, TestsRun(run).size());
  EXPECT_EQ(std::vector<std::string>({"SUCCESS"}), Statuses(run, "SelfTestPass.Pass07"));
  // 12 tests in batches of at most 5.
  EXPECT_EQ(3u, ProcessesLaunched());
  EXPECT_NE(std::string::npos, run.output.find("[12/12] SelfTestPass."));
  EXPECT_NE(std::string::npos, run.output.find("SUCCESS: all tests passed."));
  EXPECT_EQ(GlobalTags(run), std::set<std::string>({"CPU_64_BITS", "MODE_RELEASE", "OS_LINUX",
                                                    "OS_POSIX"}));

  // The disabled test is known but never run.
  const ListValue* disabled = nullptr;
  ASSERT_TRUE(run.summary->GetList("disabled_tests", &disabled));
  ASSERT_EQ(1u, disabled->GetSize());
  EXPECT_EQ(0u, TestsRun(run).count("SelfTestPass.DISABLED_NeverRuns"));

  // The XML summary is named after the program inside the directory.
  std::string xml;
  ASSERT_TRUE(ReadFileToString(Path("xml").AppendASCII("launcher_selftest.xml"), &xml));
  EXPECT_NE(std::string::npos, xml.find("<testsuites name=\"AllTests\" tests=\"12\" failures=\"0\""));
}

TEST_F(LauncherProcessTest, TestsAfterACrashAreRelaunchedOnePerProcess) {
  Run run = RunLauncher({"--gtest_filter=SelfTestCrash.*:SelfTestExit.*", "--test-launcher-jobs=1",
                         "--test-launcher-retry-limit=0",
                         "--test-launcher-trace=" + Path("trace.json").value()});
  EXPECT_EQ(1, run.exit_code) << run.output;
  EXPECT_EQ(std::vector<std::string>({"SUCCESS"}), Statuses(run, "SelfTestCrash.A_Before"));
  EXPECT_EQ(std::vector<std::string>({"CRASH"}), Statuses(run, "SelfTestCrash.B_Crashes"));
  EXPECT_EQ(std::vector<std::string>({"SUCCESS"}), Statuses(run, "SelfTestCrash.C_After"));
  EXPECT_EQ(std::vector<std::string>({"CRASH"}), Statuses(run, "SelfTestExit.A_ExitsEarly"));
  EXPECT_EQ(std::vector<std::string>({"SUCCESS"}), Statuses(run, "SelfTestExit.B_After"));
  // One batch, then each test after the first crash alone.
  EXPECT_EQ(4u, ProcessesLaunched());
  EXPECT_NE(std::string::npos, run.output.find("SelfTestCrash.B_Crashes (CRASHED)"));
}

TEST_F(LauncherProcessTest, FailuresAreRetriedSeriallyUpToTheLimit) {
  Run run = RunLauncher({"--gtest_filter=SelfTestFail.*", "--test-launcher-jobs=2",
                         "--test-launcher-retry-limit=3"});
  EXPECT_EQ(1, run.exit_code) << run.output;
  EXPECT_EQ(std::vector<std::string>({"FAILURE", "FAILURE", "FAILURE", "FAILURE"}),
            Statuses(run, "SelfTestFail.AlwaysFails"));
  EXPECT_EQ(std::vector<std::string>({"FAILURE", "SUCCESS"}), Statuses(run, "SelfTestFail.Flaky"));
  EXPECT_NE(std::string::npos, run.output.find("Retrying 2 tests (retry #1)"));
  EXPECT_NE(std::string::npos, run.output.find("Retrying 1 test (retry #3)"));
  // Retries run from the last name to the first.
  size_t flaky_retry = run.output.find("[3/4] SelfTestFail.Flaky");
  size_t fails_retry = run.output.find("[4/4] SelfTestFail.AlwaysFails");
  EXPECT_NE(std::string::npos, flaky_retry) << run.output;
  EXPECT_NE(std::string::npos, fails_retry) << run.output;
  // The iteration's summary lists what still failed, with its location.
  EXPECT_NE(std::string::npos,
            run.output.find("1 test failed:\n    SelfTestFail.AlwaysFails ("))
      << run.output;
  // The failure's text survives the trip through the child's XML.
  EXPECT_NE(std::string::npos, run.output.find("expected failure with <xml> & \"quotes\""));
}

TEST_F(LauncherProcessTest, ExitFailuresHugeOutputSkipsAndMarkersAreReportedAsSuch) {
  Run run = RunLauncher({"--gtest_filter=SelfTestFailOnExit.*:SelfTestOutput.*:SelfTestMaybe.*",
                         "--test-launcher-jobs=2", "--test-launcher-batch-limit=1",
                         "--test-launcher-print-test-stdio=never"});
  EXPECT_EQ(1, run.exit_code) << run.output;
  EXPECT_EQ(std::vector<std::string>({"FAILURE_ON_EXIT"}),
            Statuses(run, "SelfTestFailOnExit.PassesThenProcessFails"));
  EXPECT_EQ(std::vector<std::string>({"EXCESSIVE_OUTPUT"}),
            Statuses(run, "SelfTestOutput.PrintsTooMuch"));
  // Only the end of an oversized snippet is kept, after a note of its size.
  const std::string snippet = LastSnippet(run, "SelfTestOutput.PrintsTooMuch");
  EXPECT_EQ(0u, snippet.find("<truncated (")) << snippet.substr(0, 100);
  EXPECT_LT(snippet.size(), 5100u);
  EXPECT_EQ(std::vector<std::string>({"SKIPPED"}), Statuses(run, "SelfTestOutput.Skips"));
  EXPECT_NE(std::string::npos, run.output.find("SelfTestOutput.Skips (SKIPPED)"));
  EXPECT_EQ(std::vector<std::string>({"FAILURE"}), Statuses(run, "SelfTestMaybe.MAYBE_Marked"));
  EXPECT_EQ(std::vector<std::string>({"SUCCESS"}), Statuses(run, "SelfTestMaybe.NotMAYBE_Marked"));
}

TEST_F(LauncherProcessTest, FiltersSelectTheTestsToRun) {
  const std::string kFilterFile =
      "SelfTestPass.Pass0*\n"
      "  -SelfTestPass.Pass05  \n"
      "  # a comment\n"
      "\n";
  ASSERT_EQ(static_cast<int>(kFilterFile.size()),
            WriteFile(Path("filter.txt"), kFilterFile.data(), kFilterFile.size()));
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::set<std::string> tests;
  } kCases[] = {
      {"negative patterns after the dash",
       {"--gtest_filter=SelfTestPass.Pass1*-SelfTestPass.Pass11:SelfTestPass.Pass12"},
       {"SelfTestPass.Pass10"}},
      // Only tests that both the file and the switch admit run.
      {"file and switch",
       {"--test-launcher-filter-file=" + Path("filter.txt").value(),
        "--gtest_filter=SelfTestPass.Pass01:SelfTestPass.Pass05:SelfTestPass.Pass10"},
       {"SelfTestPass.Pass01"}},
      // A disabled test runs when asked, found by its name without the marker.
      {"disabled on request",
       {"--gtest_also_run_disabled_tests", "--gtest_filter=SelfTestPass.NeverRuns"},
       {"SelfTestPass.NeverRuns"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Run run = RunLauncher(c.args);
    EXPECT_EQ(c.tests, TestsRun(run)) << run.output;
  }
}

TEST_F(LauncherProcessTest, BotModeRetriesFilteredRuns) {
  // A filtered run outside bot mode does not retry.
  Run run = RunLauncher({"--gtest_filter=SelfTestFail.Flaky"});
  EXPECT_EQ(1, run.exit_code);
  EXPECT_EQ(std::vector<std::string>({"FAILURE"}), Statuses(run, "SelfTestFail.Flaky"));

  DeleteFile(Path("flaky_ran"), false);
  run = RunLauncher({"--gtest_filter=SelfTestFail.Flaky"},
                    {{"ORBELLE_TEST_LAUNCHER_BOT_MODE", "1"}});
  EXPECT_EQ(0, run.exit_code) << run.output;
  EXPECT_EQ(std::vector<std::string>({"FAILURE", "SUCCESS"}),
            Statuses(run, "SelfTestFail.Flaky"));
}

TEST_F(LauncherProcessTest, ShardsSplitTheTestsWithoutOverlap) {
  std::set<std::string> all;
  for (int index = 0; index < 2; ++index) {
    SCOPED_TRACE(index);
    // Once by switches, once by the environment.
    Run run = index == 0
                  ? RunLauncher({"--gtest_filter=SelfTestPass.*", "--test-launcher-total-shards=2",
                                 "--test-launcher-shard-index=0"})
                  : RunLauncher({"--gtest_filter=SelfTestPass.*"},
                                {{"GTEST_TOTAL_SHARDS", "2"}, {"GTEST_SHARD_INDEX", "1"}});
    EXPECT_EQ(0, run.exit_code) << run.output;
    std::set<std::string> tests = TestsRun(run);
    EXPECT_FALSE(tests.empty());
    for (const std::string& test : tests)
      EXPECT_TRUE(all.insert(test).second) << test << " ran in both shards";
  }
  EXPECT_EQ(12u, all.size());
}

TEST_F(LauncherProcessTest, TooManyBrokenTestsEndTheRunEarly) {
  // One batch: the first test destroys the batch's results, so all twenty
  // come back unknown.
  const std::vector<std::string> kArgs = {"--gtest_filter=SelfTestBroken.*",
                                          "--test-launcher-batch-limit=20",
                                          "--test-launcher-retry-limit=0"};
  Run run = RunLauncher(kArgs);
  EXPECT_EQ(1, run.exit_code);
  EXPECT_NE(std::string::npos, run.output.find("Too many badly broken tests (20), exiting now."))
      << run.output;
  EXPECT_EQ(std::vector<std::string>({"UNKNOWN"}), Statuses(run, "SelfTestBroken.Broken20"));
  EXPECT_EQ(1u, GlobalTags(run).count("BROKEN_TEST_EARLY_EXIT"));

  std::vector<std::string> forced(kArgs);
  forced.push_back("--test-launcher-force-run-broken-tests");
  run = RunLauncher(forced);
  EXPECT_EQ(1, run.exit_code);
  EXPECT_EQ(std::string::npos, run.output.find("Too many badly broken tests")) << run.output;
  EXPECT_EQ(20u, TestsRun(run).size());
  EXPECT_EQ(1u, GlobalTags(run).count("UNRELIABLE_RESULTS"));
  EXPECT_EQ(0u, GlobalTags(run).count("BROKEN_TEST_EARLY_EXIT"));
}

TEST_F(LauncherProcessTest, ExitCodesAndMessages) {
  const struct {
    std::vector<std::string> args;
    EnvironmentMap environment;
    int exit_code;
    const char* output;
  } kCases[] = {
      {{"--test-launcher-jobs=0"}, {}, 1, "Invalid value for test-launcher-jobs"},
      {{"--test-launcher-batch-limit=abc"}, {}, 1, "Invalid value for test-launcher-batch-limit"},
      {{"--test-launcher-retry-limit=-1"}, {}, 1, "Invalid value for test-launcher-retry-limit"},
      {{}, {{"GTEST_TOTAL_SHARDS", "2"}, {"GTEST_SHARD_INDEX", "2"}}, 1,
       "Invalid sharding settings"},
      {{"--help"}, {}, 0, "--test-launcher-shard-index=N"},
      {{"--gtest_filter=NoSuchTest.*"}, {}, 0, "0 tests run"},
      {{"--gtest_filter=SelfTestPass.Pass01", "--gtest_repeat=0"}, {}, 0,
       "Summary of all test iterations:"},
      {{"--test-child-process=NoSuchChildMain"}, {}, 255, ""},
      {{"--gtest_list_tests"}, {}, 0, "SelfTestPass."},
      {{"--gtest_filter=SelfTestPass.Pass01", "--test-launcher-print-test-stdio=bogus"},
       {},
       0,
       "Invalid value of test-launcher-print-test-stdio: bogus"},
      // Summaries that cannot be written do not fail a passing run.
      {{"--gtest_filter=SelfTestPass.Pass01",
        "--test-launcher-summary-output=/nonexistent-dir/summary.json",
        "--test-launcher-trace=/nonexistent-dir/trace.json"},
       {},
       0,
       "Failed to save test launcher trace."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args.empty() ? c.output : c.args[0]);
    Run run = RunLauncher(c.args, c.environment);
    EXPECT_EQ(c.exit_code, run.exit_code) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(c.output)) << run.output;
  }
}

bool ProcessGone(int pid) {
  return kill(pid, 0) != 0 && errno == ESRCH;
}

TEST_F(LauncherProcessTest, SigtermKillsTheChildrenAndKeepsTheSummary) {
  Process launcher = Start({"--gtest_filter=SelfTestSignal.*", "--test-launcher-jobs=3",
                            "--test-launcher-batch-limit=1"});
  ASSERT_TRUE(launcher.IsValid());

  // Wait until both waiting children run and the passing test is reported.
  std::vector<int> pids;
  const TimeTicks deadline = TimeTicks::Now() + kRunTimeout;
  while (TimeTicks::Now() < deadline) {
    std::string output;
    ReadFileToString(Path("output.txt"), &output);
    std::string pid1, pid2;
    if (output.find("SelfTestSignal.A_Passes (") != std::string::npos &&
        ReadFileToString(Path("pid_1"), &pid1) && ReadFileToString(Path("pid_2"), &pid2) &&
        !pid1.empty() && !pid2.empty()) {
      int p1 = 0, p2 = 0;
      ASSERT_TRUE(StringToInt(pid1, &p1));
      ASSERT_TRUE(StringToInt(pid2, &p2));
      pids = {p1, p2};
      break;
    }
    PlatformThread::Sleep(TimeDelta::FromMilliseconds(50));
  }
  ASSERT_EQ(2u, pids.size());

  ASSERT_EQ(0, kill(launcher.Pid(), SIGTERM));
  Run run = Finish(launcher);
  EXPECT_EQ(1, run.exit_code);
  EXPECT_NE(std::string::npos, run.output.find("Caught signal. Killing spawned test processes..."));
  EXPECT_NE(std::string::npos, run.output.find("Sending SIGKILL to 2 child processes... done."))
      << run.output;

  // The children are gone (reaped by whoever inherited them).
  for (int pid : pids) {
    const TimeTicks gone_deadline = TimeTicks::Now() + kRunTimeout;
    while (!ProcessGone(pid) && TimeTicks::Now() < gone_deadline)
      PlatformThread::Sleep(TimeDelta::FromMilliseconds(50));
    EXPECT_TRUE(ProcessGone(pid)) << pid;
  }

  // The summary holds what finished, marked as incomplete.
  EXPECT_EQ(std::vector<std::string>({"SUCCESS"}), Statuses(run, "SelfTestSignal.A_Passes"));
  EXPECT_TRUE(Statuses(run, "SelfTestSignal.Waits1").empty());
  EXPECT_EQ(1u, GlobalTags(run).count("UNRELIABLE_RESULTS"));
}

}  // namespace
}  // namespace base
