#include "base/test/launcher/unit_test_launcher.h"

#include <sched.h>
#include <string.h>

#include <set>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/strings/string_util.h"
#include "base/test/launcher/launcher_selftest_runner.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace base {
namespace {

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

  // Nothing the launcher or its children made is left behind.
  EXPECT_EQ(std::vector<std::string>(), TempEntriesLeft());
}

TEST(SplitIntoBatchesTest, LongTestsFirstAndBatchesByExpectedTime) {
  const std::vector<std::string> kNames = {"A.Short1", "A.Long", "A.Short2", "A.Medium1",
                                           "A.Short3", "A.Medium2", "A.New"};
  const TestTimes kTimes = {
      {"A.Short1", TimeDelta::FromMilliseconds(10)},  {"A.Short2", TimeDelta::FromMilliseconds(10)},
      {"A.Short3", TimeDelta::FromMilliseconds(10)},  {"A.Long", TimeDelta::FromMilliseconds(4000)},
      {"A.Medium1", TimeDelta::FromMilliseconds(600)}, {"A.Medium2", TimeDelta::FromMilliseconds(500)},
      {"A.Gone", TimeDelta::FromMilliseconds(10)},
  };
  typedef std::vector<std::vector<std::string>> Batches;
  const struct {
    const char* name;
    TestTimes times;
    size_t batch_limit;
    size_t jobs;
    Batches batches;
  } kCases[] = {
      // Without times: the given order, cut at the limit.
      {"no times", {}, 3, 2,
       {{"A.Short1", "A.Long", "A.Short2"}, {"A.Medium1", "A.Short3", "A.Medium2"}, {"A.New"}}},
      {"no times, no limit", {}, 0, 2, {kNames}},
      // 5140 ms over 2 jobs of 4 batches: about 642 ms a batch. The long
      // test goes first and alone; the unknown one counts as the median.
      {"times", kTimes, 10, 2,
       {{"A.Long"}, {"A.Medium1"}, {"A.Medium2", "A.Short1", "A.Short2", "A.Short3", "A.New"}}},
      // The limit still bounds a batch.
      {"times and limit", kTimes, 2, 2,
       {{"A.Long"}, {"A.Medium1"}, {"A.Medium2", "A.Short1"}, {"A.Short2", "A.Short3"}, {"A.New"}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.batches, SplitIntoBatches(kNames, c.times, c.batch_limit, c.jobs));
  }
}

TEST_F(LauncherProcessTest, TheTimesOfTheLastRunShapeTheBatches) {
  // One job: the batches run in the order they start.
  const std::vector<std::string> kArgs = {"--gtest_filter=SelfTestPass.*", "--test-launcher-jobs=1",
                                          "--test-launcher-batch-limit=5",
                                          "--test-launcher-trace=" + Path("trace.json").value()};
  // A first run batches by count, and keeps every test's time.
  Run run = RunLauncher(kArgs);
  EXPECT_EQ(0, run.exit_code) << run.output;
  EXPECT_EQ(3u, ProcessesLaunched());
  TestTimes times;
  ASSERT_TRUE(ReadTestTimes(Path("times.json"), &times));
  EXPECT_EQ(12u, times.size());

  // One long test: it runs first and alone, the rest in batches of five.
  for (auto& time : times)
    time.second = TimeDelta::FromMilliseconds(1);
  times["SelfTestPass.Pass12"] = TimeDelta::FromSeconds(5);
  ASSERT_TRUE(WriteTestTimes(Path("times.json"), times));
  run = RunLauncher(kArgs);
  EXPECT_EQ(0, run.exit_code) << run.output;
  EXPECT_EQ(4u, ProcessesLaunched());
  EXPECT_NE(std::string::npos, run.output.find("[1/12] SelfTestPass.Pass12 ")) << run.output;

  // A damaged file is as none: batches by count again.
  ASSERT_EQ(5, WriteFile(Path("times.json"), "{\"x\":", 5));
  run = RunLauncher(kArgs);
  EXPECT_EQ(0, run.exit_code) << run.output;
  EXPECT_EQ(3u, ProcessesLaunched());
}

TEST_F(LauncherProcessTest, TestsAfterACrashAreRelaunchedOnePerProcess) {
  Run run = RunLauncher({"--gtest_filter=SelfTestCrash.*:SelfTestExit.*", "--test-launcher-jobs=1",
                         "--test-launcher-retry-limit=0",
                         "--test-launcher-trace=" + Path("trace.json").value()});
  EXPECT_EQ(1, run.exit_code) << run.output;
  EXPECT_EQ(std::vector<std::string>({"SUCCESS"}), Statuses(run, "SelfTestCrash.A_Before"));
  EXPECT_EQ(std::vector<std::string>({"CRASH"}), Statuses(run, "SelfTestCrash.B_Crashes"));
  EXPECT_EQ(std::vector<std::string>({"SUCCESS"}), Statuses(run, "SelfTestCrash.C_After"));
  EXPECT_EQ(std::vector<std::string>({"CRASH"}), Statuses(run, "SelfTestCrash.D_RaisesSigsegv"));
  EXPECT_EQ(std::vector<std::string>({"CRASH"}), Statuses(run, "SelfTestExit.A_ExitsEarly"));
  EXPECT_EQ(std::vector<std::string>({"SUCCESS"}), Statuses(run, "SelfTestExit.B_After"));
  // One batch, then each test after the first crash alone.
  EXPECT_EQ(5u, ProcessesLaunched());
  EXPECT_NE(std::string::npos, run.output.find("SelfTestCrash.B_Crashes (CRASHED)"));
}

TEST_F(LauncherProcessTest, FailuresAreRetriedSeriallyUpToTheLimit) {
  Run run = RunLauncher({"--gtest_filter=SelfTestFail.*", "--test-launcher-jobs=2",
                         "--test-launcher-retry-limit=3",
                         "--gtest_output=xml:" + Path("out.xml").value()});
  EXPECT_EQ(1, run.exit_code) << run.output;
  EXPECT_EQ(std::vector<std::string>({"FAILURE", "FAILURE", "FAILURE", "FAILURE"}),
            Statuses(run, "SelfTestFail.AlwaysFails"));
  EXPECT_EQ(std::vector<std::string>({"FAILURE", "SUCCESS"}), Statuses(run, "SelfTestFail.Flaky"));
  EXPECT_NE(std::string::npos, run.output.find("Retrying 2 tests (retry #1)"));
  EXPECT_NE(std::string::npos, run.output.find("Retrying 1 test (retry #3)"));
  // A test that never passed is not among those that passed on a retry.
  EXPECT_TRUE(EndsWith(run.output, "1 test passed only on a retry: SelfTestFail.Flaky\n",
                       CompareCase::kSensitive))
      << run.output;
  // Retries run from the last name to the first.
  size_t flaky_retry = run.output.find("[3/4] SelfTestFail.Flaky");
  size_t fails_retry = run.output.find("[4/4] SelfTestFail.AlwaysFails");
  EXPECT_NE(std::string::npos, flaky_retry) << run.output;
  EXPECT_NE(std::string::npos, fails_retry) << run.output;
  // The iteration's summary lists what still failed, with its location.
  EXPECT_NE(std::string::npos,
            run.output.find("1 test failed:\n    SelfTestFail.AlwaysFails ("))
      << run.output;
  // The failure's text survives the trip through the child's XML, and the
  // XML summary carries it as the failure's message.
  EXPECT_NE(std::string::npos, run.output.find("expected failure with <xml> & \"quotes\""));
  std::string xml;
  ASSERT_TRUE(ReadFileToString(Path("out.xml"), &xml));
  EXPECT_NE(std::string::npos, xml.find("tests=\"2\" failures=\"1\""));
  EXPECT_NE(std::string::npos,
            xml.find("expected failure with &lt;xml&gt; &amp; &quot;quotes&quot;\" type=\"\">"))
      << xml;
  // The flaky test passed, with its failed attempt kept as JUnit readers
  // keep a test that passed when rerun; CI's summary names it.
  const size_t flaky = xml.find("<testcase name=\"Flaky\"");
  ASSERT_NE(std::string::npos, flaky) << xml;
  const std::string flaky_case = xml.substr(flaky, xml.find("</testcase>", flaky) - flaky);
  EXPECT_NE(std::string::npos, flaky_case.find("\n      <flakyFailure message=\"")) << flaky_case;
  EXPECT_NE(std::string::npos, flaky_case.find("first run fails")) << flaky_case;
  EXPECT_EQ(std::string::npos, flaky_case.find("<failure")) << flaky_case;
  EXPECT_EQ("of those passed, 1 only on a retry: SelfTestFail.Flaky\n"
            "tests: 1 passed, 1 failed\n",
            SummarizeResults());
}

TEST_F(LauncherProcessTest, EveryIterationReachesTheSummaries) {
  Run run = RunLauncher({"--gtest_filter=SelfTestFail.Flaky:SelfTestPass.Pass01",
                         "--gtest_repeat=2", "--test-launcher-retry-limit=0",
                         "--gtest_output=xml:" + Path("out.xml").value()});
  // The flaky test fails in the first iteration only.
  EXPECT_EQ(1, run.exit_code) << run.output;
  std::string xml;
  ASSERT_TRUE(ReadFileToString(Path("out.xml"), &xml));
  EXPECT_TRUE(IsWellFormedXml(xml)) << xml;
  EXPECT_NE(std::string::npos, xml.find("<testsuites name=\"AllTests\" tests=\"4\" failures=\"1\""))
      << xml;
  const size_t first = xml.find("<property name=\"iteration\" value=\"0\"/>");
  const size_t second = xml.find("<property name=\"iteration\" value=\"1\"/>");
  ASSERT_NE(std::string::npos, first) << xml;
  ASSERT_NE(std::string::npos, second) << xml;
  const size_t failure = xml.find("<failure message=");
  EXPECT_LT(first, failure);
  EXPECT_LT(failure, second);
  EXPECT_EQ("tests: 3 passed, 1 failed\n", SummarizeResults());
}

TEST_F(LauncherProcessTest, AFlagFileActsAsItsFlags) {
  const std::string kFlags =
      "--gtest_filter=SelfTestPass.Pass0*-SelfTestPass.Pass05\n"
      "\n"
      "--gtest_repeat=2\n";
  ASSERT_EQ(static_cast<int>(kFlags.size()),
            WriteFile(Path("flags.txt"), kFlags.data(), kFlags.size()));
  Run run = RunLauncher({"--gtest_flagfile=" + Path("flags.txt").value()});
  EXPECT_EQ(0, run.exit_code) << run.output;
  EXPECT_EQ(std::set<std::string>({"SelfTestPass.Pass01", "SelfTestPass.Pass02",
                                   "SelfTestPass.Pass03", "SelfTestPass.Pass04",
                                   "SelfTestPass.Pass06", "SelfTestPass.Pass07",
                                   "SelfTestPass.Pass08", "SelfTestPass.Pass09"}),
            TestsRun(run));
  const ListValue* iterations = nullptr;
  ASSERT_TRUE(run.summary && run.summary->GetList("per_iteration_data", &iterations));
  EXPECT_EQ(2u, iterations->GetSize());

  // What the flag file cannot mean is refused by name.
  const std::string kNotGTest = "--test-launcher-jobs=2\n";
  ASSERT_EQ(static_cast<int>(kNotGTest.size()),
            WriteFile(Path("bad.txt"), kNotGTest.data(), kNotGTest.size()));
  const struct {
    std::vector<std::string> args;
    const char* output;
  } kRefused[] = {
      {{"--gtest_flagfile=" + Path("missing.txt").value()},
       "Cannot read the flag file given with --gtest_flagfile: "},
      {{"--gtest_flagfile=" + Path("bad.txt").value()},
       "may hold only the test framework's flags, one a line, not: --test-launcher-jobs=2"},
      {{"--gtest_flagfile=" + Path("flags.txt").value(), "--gtest_repeat=3"},
       "--gtest_repeat is given both on the command line and in the flag file "},
  };
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.args.back());
    run = RunLauncher(c.args);
    EXPECT_EQ(1, run.exit_code) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(c.output)) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("[1/")) << run.output;
  }
}

TEST_F(LauncherProcessTest, XmlSummaryStaysReadableWhateverATestPrints) {
  Run run = RunLauncher({"--gtest_filter=SelfTestXml.*", "--test-launcher-retry-limit=0",
                         "--gtest_output=xml:" + Path("out.xml").value()});
  EXPECT_EQ(1, run.exit_code) << run.output;
  std::string xml;
  ASSERT_TRUE(ReadFileToString(Path("out.xml"), &xml));
  EXPECT_TRUE(IsWellFormedXml(xml)) << xml;
  EXPECT_NE(std::string::npos, xml.find("bell\xEF\xBF\xBD escape\xEF\xBF\xBD")) << xml;
}

TEST_F(LauncherProcessTest, ExitFailuresHugeOutputSkipsAndMarkersAreReportedAsSuch) {
  Run run = RunLauncher({"--gtest_filter=SelfTestFailOnExit.*:SelfTestOutput.*:SelfTestMaybe.*",
                         "--test-launcher-jobs=2", "--test-launcher-batch-limit=1",
                         "--test-launcher-print-test-stdio=never",
                         "--gtest_output=xml:" + Path("out.xml").value()});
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

  // A skip is a skip to readers of the XML summary, not a failure.
  std::string xml;
  ASSERT_TRUE(ReadFileToString(Path("out.xml"), &xml));
  // The skip's own time is whatever the child measured (slower sanitized
  // builds take milliseconds), so only what follows it is compared.
  const size_t skips = xml.find("name=\"Skips\" status=\"run\" time=\"");
  ASSERT_NE(std::string::npos, skips) << xml;
  const size_t after_time = xml.find('"', skips + strlen("name=\"Skips\" status=\"run\" time=\""));
  ASSERT_NE(std::string::npos, after_time) << xml;
  EXPECT_EQ(after_time,
            xml.find("\" classname=\"SelfTestOutput\">\n      <skipped/>\n", after_time))
      << xml;
  EXPECT_NE(std::string::npos, xml.find("<testsuite name=\"SelfTestOutput\" tests=\"2\" "
                                        "failures=\"0\" disabled=\"0\" skipped=\"1\" errors=\"1\""))
      << xml;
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
    int exit_code = 0;
  } kCases[] = {
      {"negative patterns after the dash",
       {"--gtest_filter=SelfTestPass.Pass1*-SelfTestPass.Pass11:SelfTestPass.Pass12"},
       {"SelfTestPass.Pass10"}},
      // Only tests that both the file and the switch admit run.
      {"file and switch",
       {"--test-launcher-filter-file=" + Path("filter.txt").value(),
        "--gtest_filter=SelfTestPass.Pass01:SelfTestPass.Pass05:SelfTestPass.Pass10"},
       {"SelfTestPass.Pass01"}},
      // An empty filter admits every test, as it does to the test framework;
      // the file picks them here.
      {"empty filter",
       {"--gtest_filter=", "--test-launcher-filter-file=" + Path("filter.txt").value()},
       {"SelfTestPass.Pass01", "SelfTestPass.Pass02", "SelfTestPass.Pass03",
        "SelfTestPass.Pass04", "SelfTestPass.Pass06", "SelfTestPass.Pass07",
        "SelfTestPass.Pass08", "SelfTestPass.Pass09"}},
      // A disabled test runs when asked, found by its name without the marker.
      {"disabled on request",
       {"--gtest_also_run_disabled_tests", "--gtest_filter=SelfTestPass.NeverRuns"},
       {"SelfTestPass.NeverRuns"},
       1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Run run = RunLauncher(c.args);
    EXPECT_EQ(c.tests, TestsRun(run)) << run.output;
    EXPECT_EQ(c.exit_code, run.exit_code) << run.output;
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
  // The run passed; its last line still names the test that needed a retry.
  EXPECT_TRUE(EndsWith(run.output, "\n1 test passed only on a retry: SelfTestFail.Flaky\n",
                       CompareCase::kSensitive))
      << run.output;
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
  std::vector<std::string> with_xml(kArgs);
  with_xml.push_back("--gtest_output=xml:" + Path("out.xml").value());
  Run run = RunLauncher(with_xml);
  EXPECT_EQ(1, run.exit_code);
  EXPECT_NE(std::string::npos, run.output.find("Too many badly broken tests (20), exiting now."))
      << run.output;
  // No child is left by then to be given a grace period.
  EXPECT_NE(std::string::npos, run.output.find("Sending SIGKILL to 0 child processes... done."))
      << run.output;
  EXPECT_EQ(std::vector<std::string>({"UNKNOWN"}), Statuses(run, "SelfTestBroken.Broken20"));
  EXPECT_EQ(1u, GlobalTags(run).count("BROKEN_TEST_EARLY_EXIT"));
  // What ran is in the XML summary too, and nothing is left behind.
  std::string xml;
  ASSERT_TRUE(ReadFileToString(Path("out.xml"), &xml));
  // The unknown results are errors, and the run is marked as cut short.
  EXPECT_NE(std::string::npos, xml.find("<testsuites name=\"AllTests\" tests=\"21\" failures=\"0\" "
                                        "disabled=\"1\" skipped=\"0\" errors=\"21\""))
      << xml;
  EXPECT_NE(std::string::npos,
            xml.find("<error message=\"The launcher stopped early after too many badly broken "
                     "tests (20);"))
      << xml;
  EXPECT_EQ(std::vector<std::string>(), TempEntriesLeft());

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
  // Under a file, so that no one (not even root) can create it.
  ASSERT_EQ(1, WriteFile(Path("file"), "x", 1));
  const std::string kUnwritable = Path("file").AppendASCII("out").value();
  const struct {
    std::vector<std::string> args;
    EnvironmentMap environment;
    int exit_code;
    const char* output;
  } kCases[] = {
      {{"--test-launcher-jobs=0"}, {}, 1, "Invalid value for test-launcher-jobs"},
      {{"--test-launcher-batch-limit=abc"}, {}, 1, "Invalid value for test-launcher-batch-limit"},
      {{"--test-launcher-retry-limit=-1"}, {}, 1, "Invalid value for test-launcher-retry-limit"},
      {{"--test-launcher-timeout=abc"}, {}, 1, "Invalid value for test-launcher-timeout: abc"},
      {{"--ui-test-action-timeout=10s"}, {}, 1, "Invalid value for ui-test-action-timeout: 10s"},
      {{"--gtest_filter=SelfTestPass.Pass01", "--test-launcher-timeout=-1"}, {}, 0,
       "SUCCESS: all tests passed."},
      {{}, {{"GTEST_TOTAL_SHARDS", "2"}, {"GTEST_SHARD_INDEX", "2"}}, 1,
       "Invalid sharding settings"},
      // Half a sharding setting would silently run shard 0.
      {{}, {{"GTEST_TOTAL_SHARDS", "2"}}, 1,
       "GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX must be set together."},
      {{}, {{"GTEST_SHARD_INDEX", "1"}}, 1,
       "GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX must be set together."},
      {{"--test-launcher-shard-index=1"}, {}, 1,
       "--test-launcher-total-shards and --test-launcher-shard-index must be given together."},
      // The test framework's flags are checked before any child sees them.
      {{"--gtest_bogus_flag"}, {}, 1, "Unknown flag --gtest_bogus_flag"},
      {{"--gtest-also-run-disabled-tests"}, {}, 1,
       "Unknown flag --gtest-also-run-disabled-tests: the test framework's flags are spelled "
       "with underscores (--gtest_also_run_disabled_tests)."},
      {{"--gtest_color="}, {}, 1, "Invalid value for --gtest_color: \"\"."},
      {{"--gtest_repeat=often"}, {}, 1, "Invalid value for --gtest_repeat: \"often\"."},
      {{"--help"}, {}, 0, "--test-launcher-shard-index=N"},
      {{"--help"}, {}, 0, "0 runs every test in one process."},
      {{"--gtest_filter=NoSuchTest.*"}, {}, 0, "0 tests run"},
      {{"--gtest_filter=SelfTestPass.Pass01", "--gtest_repeat=0"}, {}, 0,
       "Summary of all test iterations:"},
      {{"--test-child-process=NoSuchChildMain"}, {}, 255, ""},
      {{"--gtest_list_tests"}, {}, 0, "SelfTestPass."},
      {{"--gtest_filter=SelfTestPass.Pass01", "--test-launcher-print-test-stdio=bogus"},
       {},
       0,
       "Invalid value of test-launcher-print-test-stdio: bogus"},
      // Result files that cannot be written fail the run before it starts.
      {{"--gtest_filter=SelfTestPass.Pass01", "--test-launcher-summary-output=" + kUnwritable},
       {},
       1,
       "Cannot write the summary file: "},
      {{"--gtest_filter=SelfTestPass.Pass01", "--gtest_output=xml:" + kUnwritable},
       {},
       1,
       "Cannot open output file: "},
      // The trace is only an aid: losing it does not fail a passing run.
      {{"--gtest_filter=SelfTestPass.Pass01", "--test-launcher-trace=" + kUnwritable},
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

TEST_F(LauncherProcessTest, TwoLaunchersWritingOneFileLeaveOneWholeFile) {
  const std::vector<std::string> kArgs = {"--gtest_filter=SelfTestPass.*",
                                          "--test-launcher-jobs=4",
                                          "--test-launcher-batch-limit=1",
                                          "--gtest_output=xml:" + Path("out.xml").value()};
  Process first = Start(kArgs);
  Process second = Start(kArgs);
  Run first_run = Finish(first);
  Run second_run = Finish(second);
  EXPECT_EQ(0, first_run.exit_code);
  EXPECT_EQ(0, second_run.exit_code);
  // Both wrote the same summaries: what is there is one of them, whole.
  ASSERT_TRUE(second_run.summary);
  EXPECT_EQ(12u, TestsRun(second_run).size());
  std::string xml;
  ASSERT_TRUE(ReadFileToString(Path("out.xml"), &xml));
  EXPECT_EQ(0u, xml.find("<?xml"));
  EXPECT_EQ(xml.find("<?xml"), xml.rfind("<?xml"));
  EXPECT_EQ(xml.size() - strlen("</testsuites>\n"), xml.find("</testsuites>\n"));
}

TEST_F(LauncherProcessTest, ParallelJobsFollowTheUsableProcessors) {
  cpu_set_t saved;
  ASSERT_EQ(0, sched_getaffinity(0, sizeof(saved), &saved));
  if (CPU_COUNT(&saved) < 2)
    GTEST_SKIP() << "needs two usable processors";
  // The launcher inherits this thread's processors: two of them.
  cpu_set_t two;
  CPU_ZERO(&two);
  for (int cpu = 0, picked = 0; cpu < CPU_SETSIZE && picked < 2; ++cpu) {
    if (CPU_ISSET(cpu, &saved)) {
      CPU_SET(cpu, &two);
      ++picked;
    }
  }
  ASSERT_EQ(0, sched_setaffinity(0, sizeof(two), &two));
  // Bot mode: a filtered run then keeps the default number of jobs.
  Process launcher = Start({"--gtest_filter=SelfTestPass.Pass01"},
                           {{"ORBELLE_TEST_LAUNCHER_BOT_MODE", "1"}});
  ASSERT_EQ(0, sched_setaffinity(0, sizeof(saved), &saved));
  Run run = Finish(launcher);
  EXPECT_EQ(0, run.exit_code) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("Using 2 parallel jobs.")) << run.output;
}

}  // namespace
}  // namespace base
