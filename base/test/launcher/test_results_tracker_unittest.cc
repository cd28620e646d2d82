/*
 * Feeds a TestResultsTracker hand-made results and checks what it gives back through its status
 * maps, its JSON summary and its XML summary; no child process is launched. A test that records
 * results first starts an iteration, registers names with AddTest, hands over one result per
 * attempt and only then asks for a map or saves a summary. The XML tests call Init first, because
 * the output path comes from the command line it is given. Every file the tests touch lies in the
 * fixture's temporary directory, which each test gets anew.
 */
#include "base/test/launcher/test_results_tracker.h"

#include <memory>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/test/launcher/test_result.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Builds one attempt of a test. The defaults give an attempt of zero milliseconds with no output,
// and the list of result parts stays empty, so a test that needs failure messages appends them to
// the returned copy before it hands it to the tracker.
TestResult MakeResult(const std::string& name,
                      TestResult::Status status,
                      int64_t elapsed_ms = 0,
                      const std::string& snippet = std::string()) {
  TestResult result;
  result.full_name = name;
  result.status = status;
  result.elapsed_time = TimeDelta::FromMilliseconds(elapsed_ms);
  result.output_snippet = snippet;
  return result;
}

class TestResultsTrackerTest : public testing::Test {
 protected:
  // A fatal failure here keeps gtest from running the test body, so no test goes on to write to a
  // path without a directory behind it.
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }

  // The tracker's JSON summary, parsed.
  std::unique_ptr<Value> SaveAndRead(const TestResultsTracker& tracker,
                                     const std::vector<std::string>& tags) {
    // The file name is fixed, so a second call within one test would overwrite the first summary.
    // EXPECT is used because gtest's ASSERT macros work only in functions that return void. Text
    // that does not parse comes back as null, which the caller has to check before it uses the
    // value.
    FilePath path = temp_dir_.GetPath().AppendASCII("summary.json");
    EXPECT_TRUE(tracker.SaveSummaryAsJSON(path, tags));
    std::string json;
    EXPECT_TRUE(ReadFileToString(path, &json));
    return JSONReader().ReadToValue(json);
  }

  // Deletes the directory and what the tracker wrote in it when the fixture is destroyed, after
  // each test.
  ScopedTempDir temp_dir_;
};

TEST_F(TestResultsTrackerTest, LastAttemptDecidesTheStatus) {
  TestResultsTracker tracker;
  tracker.OnTestIterationStarting();
  tracker.AddTest("A.Flaky", "a.cc", 1);
  tracker.AddTest("A.Broken", "a.cc", 2);
  // The two tests get the same kind of history in opposite order: Flaky fails and then passes,
  // Broken passes and then crashes. A tracker that kept the first, the best or the worst attempt
  // would get at least one of them wrong.
  tracker.AddTestResult(MakeResult("A.Flaky", TestResult::TEST_FAILURE));
  tracker.AddTestResult(MakeResult("A.Flaky", TestResult::TEST_SUCCESS));
  tracker.AddTestResult(MakeResult("A.Broken", TestResult::TEST_SUCCESS));
  tracker.AddTestResult(MakeResult("A.Broken", TestResult::TEST_CRASH));

  // The returned map is a local copy, so the indexing below may insert an empty set for a status
  // that no test has. The failed attempt of A.Flaky must leave no trace under TEST_FAILURE, as a
  // later attempt replaced it.
  TestResultsTracker::TestStatusMap map = tracker.GetTestStatusMapForCurrentIteration();
  EXPECT_EQ(std::set<std::string>({"A.Flaky"}), map[TestResult::TEST_SUCCESS]);
  EXPECT_EQ(std::set<std::string>({"A.Broken"}), map[TestResult::TEST_CRASH]);
  EXPECT_TRUE(map[TestResult::TEST_FAILURE].empty());

  // A later iteration adds to the all-iterations map.
  tracker.OnTestIterationStarting();
  // No AddTest call precedes this result in the second iteration: names registered earlier stay
  // known. Each iteration counts by its own last attempt, so A.Flaky appears under success from
  // the first iteration and under failure from the second.
  tracker.AddTestResult(MakeResult("A.Flaky", TestResult::TEST_FAILURE));
  map = tracker.GetTestStatusMapForAllIterations();
  EXPECT_EQ(std::set<std::string>({"A.Flaky"}), map[TestResult::TEST_FAILURE]);
  EXPECT_EQ(std::set<std::string>({"A.Flaky"}), map[TestResult::TEST_SUCCESS]);
}

TEST_F(TestResultsTrackerTest, JsonSummaryHoldsEveryAttemptAndTheTags) {
  TestResultsTracker tracker;
  // The same global tag is added twice and must be saved once. Tags passed to the save call are
  // appended as they are, even when they repeat a global one, which gives OS_LINUX, EXTRA,
  // OS_LINUX below.
  tracker.AddGlobalTag("OS_LINUX");
  tracker.AddGlobalTag("OS_LINUX");
  tracker.OnTestIterationStarting();
  tracker.AddTest("A.DISABLED_Off", "a.cc", 7);
  tracker.AddDisabledTest("A.DISABLED_Off");
  tracker.AddTest("A.B", "dir/a.cc", 12);

  TestResult failure = MakeResult("A.B", TestResult::TEST_FAILURE, 1234, "text");
  TestResultPart part;
  part.type = TestResultPart::kFatalFailure;
  part.file_name = "dir/a.cc";
  part.line_number = 14;
  part.summary = "sum";
  // The byte 0xFF can occur nowhere in UTF-8, so this message cannot be stored as a JSON string
  // and must take the base64 route. The summary beside it is plain ASCII and stays lossless.
  part.message = std::string("bad \xFF byte");
  failure.test_result_parts.push_back(part);
  tracker.AddTestResult(failure);
  // 0xC3 opens a two-byte UTF-8 sequence that the end of the string cuts off, so the snippet is
  // invalid although no single byte of it is forbidden.
  tracker.AddTestResult(MakeResult("A.B", TestResult::TEST_SUCCESS, 3, "ok \xC3"));
  tracker.AddTestResult(MakeResult("A.DISABLED_Off", TestResult::TEST_SUCCESS));

  std::unique_ptr<Value> value = SaveAndRead(tracker, {"EXTRA", "OS_LINUX"});
  // The dictionary and list pointers taken from here on point into the tree that value owns, so
  // value has to stay alive until the last check.
  const DictionaryValue* root = nullptr;
  ASSERT_TRUE(value && value->GetAsDictionary(&root));

  const ListValue* tags = nullptr;
  ASSERT_TRUE(root->GetList("global_tags", &tags));
  std::vector<std::string> tag_list;
  for (size_t i = 0; i < tags->GetSize(); ++i) {
    std::string tag;
    tags->GetString(i, &tag);
    tag_list.push_back(tag);
  }
  EXPECT_EQ(std::vector<std::string>({"OS_LINUX", "EXTRA", "OS_LINUX"}), tag_list);

  const ListValue* all_tests = nullptr;
  ASSERT_TRUE(root->GetList("all_tests", &all_tests));
  std::string first;
  // The list holds each registered test once, however many attempts it had. A.B comes first
  // although it was registered second, so the order is not that of the AddTest calls.
  ASSERT_EQ(2u, all_tests->GetSize());
  all_tests->GetString(0, &first);
  EXPECT_EQ("A.B", first);

  // Test names are single keys although they hold dots.
  const DictionaryValue* locations = nullptr;
  const Value* location_value = nullptr;
  const DictionaryValue* location = nullptr;
  ASSERT_TRUE(root->GetWithoutPathExpansion("test_locations", &location_value));
  ASSERT_TRUE(location_value->GetAsDictionary(&locations));
  ASSERT_TRUE(locations->GetWithoutPathExpansion("A.DISABLED_Off", &location_value));
  ASSERT_TRUE(location_value->GetAsDictionary(&location));
  // The expected 7 is the line number given to AddTest. Locations are kept under the full name
  // with its DISABLED_ prefix, unlike the results below.
  int line = 0;
  EXPECT_TRUE(location->GetInteger("line", &line));
  EXPECT_EQ(7, line);

  const ListValue* iterations = nullptr;
  const DictionaryValue* iteration = nullptr;
  ASSERT_TRUE(root->GetList("per_iteration_data", &iterations));
  // Index 0 is the only iteration that was started. Inside it a test name leads to a list with one
  // entry per attempt, in the order they were reported.
  ASSERT_TRUE(iterations->GetDictionary(0, &iteration));
  const Value* results_value = nullptr;
  const ListValue* results = nullptr;
  // The result was reported as A.DISABLED_Off but is filed under the name without the prefix.
  EXPECT_TRUE(iteration->GetWithoutPathExpansion("A.Off", &results_value));
  ASSERT_TRUE(iteration->GetWithoutPathExpansion("A.B", &results_value));
  ASSERT_TRUE(results_value->GetAsList(&results));
  ASSERT_EQ(2u, results->GetSize());

  const DictionaryValue* result = nullptr;
  // The first attempt is the failure: 1234 milliseconds are saved as a whole number, and its plain
  // snippet is marked lossless.
  ASSERT_TRUE(results->GetDictionary(0, &result));
  std::string text;
  int ms = 0;
  bool lossless = false;
  EXPECT_TRUE(result->GetString("status", &text));
  EXPECT_EQ("FAILURE", text);
  EXPECT_TRUE(result->GetInteger("elapsed_time_ms", &ms));
  EXPECT_EQ(1234, ms);
  EXPECT_TRUE(result->GetBooleanWithoutPathExpansion("losless_snippet", &lossless));
  EXPECT_TRUE(lossless);

  const ListValue* parts = nullptr;
  const DictionaryValue* part_value = nullptr;
  ASSERT_TRUE(result->GetList("result_parts", &parts));
  ASSERT_TRUE(parts->GetDictionary(0, &part_value));
  EXPECT_TRUE(part_value->GetString("type", &text));
  EXPECT_EQ("fatal_failure", text);
  // The readable field holds only a placeholder that names the field to look in; the ten original
  // bytes, 0xFF among them, survive in the base64 field.
  EXPECT_TRUE(part_value->GetString("message", &text));
  EXPECT_EQ("<non-UTF-8 snippet, see message_base64>", text);
  EXPECT_TRUE(part_value->GetString("message_base64", &text));
  EXPECT_EQ("YmFkIP8gYnl0ZQ==", text);
  EXPECT_TRUE(part_value->GetBooleanWithoutPathExpansion("lossless_summary", &lossless));
  EXPECT_TRUE(lossless);

  // The passing retry's snippet is not UTF-8.
  ASSERT_TRUE(results->GetDictionary(1, &result));
  EXPECT_TRUE(result->GetString("output_snippet", &text));
  EXPECT_EQ("<non-UTF-8 snippet, see output_snippet_base64>", text);
  EXPECT_TRUE(result->GetBooleanWithoutPathExpansion("losless_snippet", &lossless));
  EXPECT_FALSE(lossless);
  EXPECT_TRUE(result->GetString("output_snippet_base64", &text));
  EXPECT_EQ("b2sgww==", text);
}

// The directory named missing is not created for the caller: the save reports false. The XML path
// differs, as the next test expects its directory to be made.
TEST_F(TestResultsTrackerTest, JsonSummaryToAnUnwritablePathFails) {
  TestResultsTracker tracker;
  EXPECT_FALSE(tracker.SaveSummaryAsJSON(
      temp_dir_.GetPath().AppendASCII("missing").AppendASCII("summary.json"), {}));
}

TEST_F(TestResultsTrackerTest, XmlSummaryPathAndContents) {
  const FilePath dir = temp_dir_.GetPath();
  // A path that ends in a slash names a directory, and the file is called after the program
  // without its extension: prog.exe gives out/prog.xml. Any other path is taken as the file
  // itself. The directory out does not exist beforehand, so the tracker has to create it.
  const struct {
    std::string flag;
    FilePath expected;
  } kCases[] = {
      {"xml:" + dir.AppendASCII("out").value() + "/",
       dir.AppendASCII("out").AppendASCII("prog.xml")},
      {"xml:" + dir.AppendASCII("named.xml").value(), dir.AppendASCII("named.xml")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.flag);
    CommandLine command_line(FilePath("/some/dir/prog.exe"));
    command_line.AppendSwitchASCII("gtest_output", c.flag);
    TestResultsTracker tracker;
    ASSERT_TRUE(tracker.Init(command_line));
    tracker.OnTestIterationStarting();
    tracker.AddTest("A.B", "a.cc", 1);
    // The name holds the quote, angle bracket and ampersand characters that would end an attribute
    // or open markup if they were written raw.
    tracker.AddTest("A.C\"<&>", "a.cc", 2);
    tracker.AddTest("A.DISABLED_D", "a.cc", 3);
    tracker.AddDisabledTest("A.DISABLED_D");
    tracker.AddTest("S.Skips", "s.cc", 1);
    tracker.AddTest("F.Fails", "f.cc", 1);
    // Only the last attempt counts towards the total time: 1500 ms here and 20 ms for the timeout
    // make 1.520 seconds, while the 10 ms of the failed first attempt are left out.
    tracker.AddTestResult(MakeResult("A.B", TestResult::TEST_FAILURE, 10));
    tracker.AddTestResult(MakeResult("A.B", TestResult::TEST_SUCCESS, 1500));
    tracker.AddTestResult(MakeResult("A.C\"<&>", TestResult::TEST_TIMEOUT, 20));
    tracker.AddTestResult(MakeResult("S.Skips", TestResult::TEST_SKIPPED));
    TestResult failure = MakeResult("F.Fails", TestResult::TEST_FAILURE);
    // Two parts in one result must end up in a single message, joined by a line break that is
    // written as &#10; in the attribute.
    for (const char* summary : {"Expected: 1 < 2", "second"}) {
      TestResultPart part;
      part.type = TestResultPart::kNonFatalFailure;
      part.summary = summary;
      failure.test_result_parts.push_back(part);
    }
    tracker.AddTestResult(failure);
    ASSERT_TRUE(tracker.SaveSummaryAsXML());

    std::string xml;
    ASSERT_TRUE(ReadFileToString(c.expected, &xml));
    // Four tests are counted, the disabled one only under its own heading. F.Fails is the one
    // failure, the timeout the one error and S.Skips the one skip; A.B passed in the end and adds
    // to none of these.
    EXPECT_NE(std::string::npos,
              xml.find("<testsuites name=\"AllTests\" tests=\"4\" failures=\"1\" disabled=\"1\" "
                       "skipped=\"1\" errors=\"1\" time=\"1.520\""))
        << xml;
    EXPECT_NE(std::string::npos,
              xml.find("<testsuite name=\"A\" tests=\"2\" failures=\"0\" disabled=\"1\" "
                       "skipped=\"0\" errors=\"1\""))
        << xml;
    // Passed on a retry: a pass that keeps its failed attempt as flaky.
    EXPECT_NE(std::string::npos,
              xml.find("    <testcase name=\"B\" status=\"run\" time=\"1.500\" classname=\"A\">\n"
                       "      <flakyFailure message=\"FAILURE\" type=\"\"></flakyFailure>\n"
                       "    </testcase>\n"))
        << xml;
    // Names and messages are escaped, so the document stays well formed.
    EXPECT_NE(std::string::npos, xml.find("name=\"C&quot;&lt;&amp;&gt;\""));
    // A test that never reported a failure of its own says what happened,
    // as the error that the counts make it.
    EXPECT_NE(std::string::npos,
              xml.find("      <error message=\"TIMEOUT\" type=\"\"></error>\n"))
        << xml;
    // The made-up RunIncomplete test case may appear only once MarkIncomplete has been called, as
    // it is further down.
    EXPECT_EQ(std::string::npos, xml.find("RunIncomplete"));
    EXPECT_NE(std::string::npos,
              xml.find("      <failure message=\"Expected: 1 &lt; 2&#10;second\" type=\"\">"));
    EXPECT_NE(std::string::npos,
              xml.find("classname=\"S\">\n      <skipped/>\n    </testcase>\n"))
        << xml;
    // Saving again replaces the file whole.
    ASSERT_TRUE(tracker.SaveSummaryAsXML());
    std::string again;
    ASSERT_TRUE(ReadFileToString(c.expected, &again));
    // A second document appended to the first would double the size.
    EXPECT_EQ(xml.size(), again.size());

    // A run that stopped early is an error to a reader of the XML alone.
    tracker.MarkIncomplete("stopped by a signal & <more>");
    ASSERT_TRUE(tracker.SaveSummaryAsXML());
    ASSERT_TRUE(ReadFileToString(c.expected, &xml));
    // Marking the run incomplete adds one test and one error to the totals, 4 to 5 and 1 to 2, and
    // leaves the other counts as they were.
    EXPECT_NE(std::string::npos,
              xml.find("<testsuites name=\"AllTests\" tests=\"5\" failures=\"1\" disabled=\"1\" "
                       "skipped=\"1\" errors=\"2\""))
        << xml;
    EXPECT_NE(std::string::npos,
              xml.find("      <property name=\"incomplete\" value=\"true\"/>\n"
                       "    </properties>\n"
                       "    <testcase name=\"RunIncomplete\" status=\"run\" time=\"0.000\" "
                       "classname=\"TestLauncher\">\n"
                       "      <error message=\"stopped by a signal &amp; &lt;more&gt;\" "
                       "type=\"\"></error>\n"))
        << xml;
  }
}

TEST_F(TestResultsTrackerTest, UnwritableXmlSummaryFailsInit) {
  // A regular file stands where the path needs a directory, so file/a.xml cannot be created. Init
  // itself must report that, before any test has run.
  ASSERT_EQ(1, WriteFile(temp_dir_.GetPath().AppendASCII("file"), "x", 1));
  CommandLine command_line(FilePath("prog"));
  command_line.AppendSwitchASCII(
      "gtest_output", "xml:" + temp_dir_.GetPath().AppendASCII("file").AppendASCII("a.xml").value());
  TestResultsTracker tracker;
  EXPECT_FALSE(tracker.Init(command_line));
}

// Without gtest_output there is no file to open, and Init succeeds.
TEST_F(TestResultsTrackerTest, NoXmlSummaryWithoutTheSwitch) {
  CommandLine command_line(FilePath("prog"));
  TestResultsTracker tracker;
  EXPECT_TRUE(tracker.Init(command_line));
}

}  // namespace
}  // namespace base
