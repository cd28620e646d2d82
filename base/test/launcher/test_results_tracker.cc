/*
 * Collects the results of a test run and turns them into console lists, a JSON summary and an
 * optional XML summary. OnTestIterationStarting opens an iteration, and AddTestResult then appends
 * each attempt under the test's name without its disabled marker. The status maps and the XML
 * counts judge a test by its last attempt, while the JSON keeps every attempt. Both summaries are
 * built in memory first and then go through WriteResultFileAtomically. Init has to succeed with
 * "gtest_output" present before SaveSummaryAsXML writes anything.
 */
#include "base/test/launcher/test_results_tracker.h"

#include <stddef.h>
#include <stdio.h>

#include <memory>
#include <utility>

#include "base/base64.h"
#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/json/json_string_value_serializer.h"
#include "base/logging.h"
#include "base/memory/ptr_util.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "base/test/gtest_util.h"
#include "base/test/gtest_xml_util.h"
#include "base/time/time.h"
#include "base/values.h"

namespace base {

namespace {

// The default output file for XML output.
const char kDefaultOutputFile[] = "test_detail.xml";

// The XML summary's test case that marks a run that stopped early.
const char kIncompleteSuite[] = "TestLauncher";
const char kIncompleteTest[] = "RunIncomplete";

// The statuses the summaries list, in order, with their wording.
const struct {
  // TEST_SUCCESS has no row, so passed tests are not printed. PrintStatusLists walks these rows
  // and not the map, so a new status stays out of the console summary until it gets a row here.
  TestResult::Status status;
  const char* description;
} kListedStatuses[] = {
    {TestResult::TEST_FAILURE, "failed"},
    {TestResult::TEST_FAILURE_ON_EXIT, "failed on exit"},
    {TestResult::TEST_EXCESSIVE_OUTPUT, "produced excessive output"},
    {TestResult::TEST_TIMEOUT, "timed out"},
    {TestResult::TEST_CRASH, "crashed"},
    {TestResult::TEST_SKIPPED, "skipped"},
    {TestResult::TEST_UNKNOWN, "had unknown result"},
};

// "2026-12-21T20:30:00", now, in UTC.
std::string FormatTimeAsIso8601(Time time) {
  Time::Exploded exploded;
  // UTC keeps the text independent of the machine's time zone. The result carries no zone suffix,
  // and fractions of a second are dropped.
  time.UTCExplode(&exploded);
  return StringPrintf("%04d-%02d-%02dT%02d:%02d:%02d", exploded.year, exploded.month,
                      exploded.day_of_month, exploded.hour, exploded.minute, exploded.second);
}

// Counts and time of a group of last results, for the XML summary.
struct TestSuiteResultsAggregator {
  // Sorts one final result into at most one problem counter; a pass raises just `tests` and the
  // time. The grouping has to match the elements XmlSummary writes: TEST_FAILURE gives <failure>,
  // TEST_SKIPPED gives <skipped>, and the other statuses that are not a pass give <error>.
  // Otherwise the counts in the attributes would disagree with the elements below them.
  void Add(const TestResult& result) {
    tests++;
    elapsed_time += result.elapsed_time;
    switch (result.status) {
      case TestResult::TEST_SUCCESS:
        break;
      case TestResult::TEST_FAILURE:
        failures++;
        break;
      case TestResult::TEST_SKIPPED:
        skipped++;
        break;
      case TestResult::TEST_UNKNOWN:
      case TestResult::TEST_FAILURE_ON_EXIT:
      case TestResult::TEST_TIMEOUT:
      case TestResult::TEST_CRASH:
      case TestResult::TEST_EXCESSIVE_OUTPUT:
        errors++;
        break;
    }
  }

  int tests = 0;
  int failures = 0;
  // Not touched by Add, because a disabled test that did not run has no result; XmlSummary raises
  // it from the list of disabled tests.
  int disabled = 0;
  int skipped = 0;
  int errors = 0;
  TimeDelta elapsed_time;
};

// The failure element's message: the summaries of the test's failures, or
// what happened to it when it never got to report one.
std::string FailureMessage(const TestResult& result) {
  std::string message;
  for (const TestResultPart& part : result.test_result_parts) {
    if (part.type == TestResultPart::kSuccess)
      continue;
    // Separates summaries without a leading newline: "a" and "b" become "a\nb", and one failure
    // alone stays as it is.
    if (!message.empty())
      message += "\n";
    message += part.summary;
  }
  // A test that crashed before any failure was recorded yields "CRASH". Failures whose summaries
  // are all empty fall back to the status in the same way.
  return message.empty() ? result.StatusAsString() : message;
}

// A text field of the JSON summary: the text when it is UTF-8, a pointer to
// the Base64 copy otherwise, with the flag saying which.
void SetTextWithBase64(DictionaryValue* dict,
                       const std::string& value,
                       const char* key,
                       const char* lossless_key,
                       const char* base64_key) {
  // Decides both the text and the flag, so the two cannot disagree. For a snippet with invalid
  // bytes, `key` gets "<non-UTF-8 snippet, see output_snippet_base64>" and the flag is false.
  const bool lossless = IsStringUTF8(value);
  dict->SetStringWithoutPathExpansion(
      key, lossless ? value : StringPrintf("<non-UTF-8 snippet, see %s>", base64_key));
  dict->SetBooleanWithoutPathExpansion(lossless_key, lossless);
  std::string base64;
  // The Base64 copy is written in both cases, so a reader that needs the exact bytes can use this
  // one key without looking at the flag.
  Base64Encode(value, &base64);
  dict->SetStringWithoutPathExpansion(base64_key, base64);
}

}  // namespace

bool WriteResultFileAtomically(const FilePath& path, const std::string& contents) {
  FilePath temp_path;
  // The temporary file goes in the target's own directory because rename() cannot move a file from
  // one file system to another.
  if (!CreateTemporaryFileInDir(path.DirName(), &temp_path))
    return false;
  // The order matters: a short or failed write stops the condition before rename(), so the old
  // file at `path` is replaced only by complete contents. The casts are there because WriteFile
  // takes and returns an int.
  if (WriteFile(temp_path, contents.data(), static_cast<int>(contents.size())) !=
          static_cast<int>(contents.size()) ||
      rename(temp_path.value().c_str(), path.value().c_str()) != 0) {
    // After a failed write or rename the temporary file would otherwise stay behind in the output
    // directory.
    DeleteFile(temp_path, false);
    return false;
  }
  return true;
}

bool CheckResultFileWritable(const FilePath& path) {
  const FilePath dir_name = path.DirName();
  if (!DirectoryExists(dir_name)) {
    LOG(WARNING) << "The output directory does not exist. "
                 << "Creating the directory: " << dir_name.value();
    if (!CreateDirectory(dir_name))
      return false;
  }
  // An existing directory at `path` could not be replaced by renaming a file over it, so it is
  // refused now and not after the tests have run.
  if (DirectoryExists(path))
    return false;
  FilePath probe;
  // Tries the same step WriteResultFileAtomically starts with. It creates a separate file and
  // leaves one already at `path` as it was.
  if (!CreateTemporaryFileInDir(dir_name, &probe))
    return false;
  DeleteFile(probe, false);
  return true;
}

TestResultsTracker::AggregateTestResult::AggregateTestResult() = default;
TestResultsTracker::AggregateTestResult::AggregateTestResult(const AggregateTestResult& other) =
    default;
TestResultsTracker::AggregateTestResult::~AggregateTestResult() = default;

TestResultsTracker::PerIterationData::PerIterationData() = default;
TestResultsTracker::PerIterationData::PerIterationData(const PerIterationData& other) = default;
TestResultsTracker::PerIterationData::~PerIterationData() = default;

// -1 means that no iteration has started. From then on iteration_ is the index of the newest entry
// in per_iteration_data_, so the loops up to and including iteration_ do nothing before the first
// iteration.
TestResultsTracker::TestResultsTracker() : iteration_(-1) {}

TestResultsTracker::~TestResultsTracker() {
  DCHECK(thread_checker_.CalledOnValidThread());
}

// Works in two passes: the first groups the final results by iteration and test case and adds up
// their counts, the second writes the elements. The counts have to be complete first because they
// are attributes of the opening tags. The incomplete marker is added to the totals in the first
// pass and gets its element at the end.
std::string TestResultsTracker::XmlSummary() const {
  // Of each test in each iteration, the last attempt counts; the attempts
  // before a passing one show as flaky. With no iteration run, the summary
  // is an empty document.
  typedef std::pair<int, std::string> IterationAndCase;
  // Keyed by iteration first, so the output runs through iteration 0 completely before iteration
  // 1, with test cases sorted by name inside each. The pointers refer to entries of
  // per_iteration_data_, which this const method does not change.
  std::map<IterationAndCase, std::vector<const AggregateTestResult*>> test_case_map;
  TestSuiteResultsAggregator all_tests_aggregator;
  std::map<IterationAndCase, TestSuiteResultsAggregator> test_case_aggregators;
  for (int i = 0; i <= iteration_; i++) {
    for (const auto& test_result : per_iteration_data_[i].results) {
      // back() needs at least one attempt. That holds because AddTestResult creates an entry and
      // appends to it in the same statement.
      const TestResult& result = test_result.second.test_results.back();
      const IterationAndCase key(i, result.GetTestCaseName());
      test_case_map[key].push_back(&test_result.second);
      test_case_aggregators[key].Add(result);
      all_tests_aggregator.Add(result);
    }
  }
  // Disabled tests that did not run anyway count as disabled, once.
  for (const std::string& name : disabled_tests_) {
    // Looks at the newest iteration alone. Names match because both disabled_tests_ and the
    // results are keyed without the disabled marker.
    if (iteration_ >= 0 && per_iteration_data_[iteration_].results.count(name))
      continue;
    // The count goes to the test case's group in the newest iteration. A test case with nothing
    // but disabled tests has no group there, and creating one would not give it an element, so it
    // shows up in the overall total alone. The <testsuite> counts can therefore add up to less
    // than the total.
    auto it = test_case_aggregators.find(
        IterationAndCase(iteration_, name.substr(0, name.find('.'))));
    if (it != test_case_aggregators.end())
      it->second.disabled++;
    all_tests_aggregator.disabled++;
  }

  // A run that stopped early says so in a test case of its own, so that a
  // reader of this file alone cannot take it for a passing run.
  if (!incomplete_reason_.empty()) {
    // Matches the tests="1" and errors="1" written for the extra test case further down; change
    // both places together.
    all_tests_aggregator.tests++;
    all_tests_aggregator.errors++;
  }

  // Taken once, so all elements carry the same timestamp. It is the time the summary was built,
  // not when the tests ran.
  const std::string timestamp = FormatTimeAsIso8601(Time::Now());
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  StringAppendF(&xml,
                "<testsuites name=\"AllTests\" tests=\"%d\" failures=\"%d\" disabled=\"%d\" "
                "skipped=\"%d\" errors=\"%d\" time=\"%.3f\" timestamp=\"%s\">\n",
                all_tests_aggregator.tests, all_tests_aggregator.failures,
                all_tests_aggregator.disabled, all_tests_aggregator.skipped,
                all_tests_aggregator.errors, all_tests_aggregator.elapsed_time.InSecondsF(),
                timestamp.c_str());

  for (const auto& test_case : test_case_map) {
    // The first loop filled both maps with the same keys, so this lookup finds an existing entry.
    const TestSuiteResultsAggregator& aggregator = test_case_aggregators[test_case.first];
    StringAppendF(&xml,
                  "  <testsuite name=\"%s\" tests=\"%d\" failures=\"%d\" disabled=\"%d\" "
                  "skipped=\"%d\" errors=\"%d\" time=\"%.3f\" timestamp=\"%s\">\n",
                  XmlEscapeAttribute(test_case.first.second).c_str(), aggregator.tests,
                  aggregator.failures, aggregator.disabled, aggregator.skipped, aggregator.errors,
                  aggregator.elapsed_time.InSecondsF(), timestamp.c_str());
    // Repeated runs keep every iteration apart, numbered from 0.
    if (iteration_ > 0) {
      StringAppendF(&xml,
                    "    <properties>\n"
                    "      <property name=\"iteration\" value=\"%d\"/>\n"
                    "    </properties>\n",
                    test_case.first.first);
    }
    for (const AggregateTestResult* attempts : test_case.second) {
      const TestResult& result = attempts->test_results.back();
      StringAppendF(&xml,
                    "    <testcase name=\"%s\" status=\"run\" time=\"%.3f\" classname=\"%s\">\n",
                    XmlEscapeAttribute(result.GetTestName()).c_str(),
                    result.elapsed_time.InSecondsF(),
                    XmlEscapeAttribute(result.GetTestCaseName()).c_str());
      // A skipped test is handled before the general branch below, which would otherwise report it
      // as an error.
      if (result.status == TestResult::TEST_SKIPPED) {
        xml += "      <skipped/>\n";
      } else if (result.status == TestResult::TEST_FAILURE) {
        StringAppendF(&xml, "      <failure message=\"%s\" type=\"\"></failure>\n",
                      XmlEscapeAttribute(FailureMessage(result)).c_str());
      } else if (result.status != TestResult::TEST_SUCCESS) {
        // Crashes, time-outs and the like are what the errors count: the test
        // never got to tell whether it passed.
        StringAppendF(&xml, "      <error message=\"%s\" type=\"\"></error>\n",
                      XmlEscapeAttribute(FailureMessage(result)).c_str());
      } else {
        // Passed only on a retry: each failed attempt, in the form JUnit
        // readers keep for a test that passed when rerun.
        for (size_t i = 0; i + 1 < attempts->test_results.size(); ++i) {
          // The loop stops before the last attempt, which is the pass that the enclosing
          // <testcase> reports. With a single attempt it does not run at all.
          const TestResult& attempt = attempts->test_results[i];
          if (attempt.status == TestResult::TEST_SUCCESS)
            continue;
          // For attempts that crashed, failed and then passed, this writes a <flakyError> and then
          // a <flakyFailure>. Neither adds to the counts, which saw the final pass.
          const char* element =
              attempt.status == TestResult::TEST_FAILURE ? "flakyFailure" : "flakyError";
          StringAppendF(&xml, "      <%s message=\"%s\" type=\"\"></%s>\n", element,
                        XmlEscapeAttribute(FailureMessage(attempt)).c_str(), element);
        }
      }
      xml += "    </testcase>\n";
    }
    xml += "  </testsuite>\n";
  }

  if (!incomplete_reason_.empty()) {
    StringAppendF(&xml,
                  "  <testsuite name=\"%s\" tests=\"1\" failures=\"0\" disabled=\"0\" "
                  "skipped=\"0\" errors=\"1\" time=\"0.000\" timestamp=\"%s\">\n"
                  "    <properties>\n"
                  "      <property name=\"incomplete\" value=\"true\"/>\n"
                  "    </properties>\n"
                  "    <testcase name=\"%s\" status=\"run\" time=\"0.000\" classname=\"%s\">\n"
                  "      <error message=\"%s\" type=\"\"></error>\n"
                  "    </testcase>\n"
                  "  </testsuite>\n",
                  kIncompleteSuite, timestamp.c_str(), kIncompleteTest, kIncompleteSuite,
                  XmlEscapeAttribute(incomplete_reason_).c_str());
  }

  xml += "</testsuites>\n";
  return xml;
}

// A later call replaces the reason, and an empty one makes the run count as whole again. It has to
// come before SaveSummaryAsXML to show up in the file.
void TestResultsTracker::MarkIncomplete(const std::string& reason) {
  incomplete_reason_ = reason;
}

bool TestResultsTracker::SaveSummaryAsXML() const {
  DCHECK(thread_checker_.CalledOnValidThread());
  // Init leaves the path empty when no XML was requested, so callers can call this
  // unconditionally.
  if (xml_path_.empty())
    return true;
  if (!WriteResultFileAtomically(xml_path_, XmlSummary())) {
    LOG(ERROR) << "Cannot write output file: " << xml_path_.value() << ".";
    return false;
  }
  return true;
}

// Derives the path from the part of the flag after its first colon. "xml:out/" run by
// "bin/my_tests" gives "out/my_tests.xml"; "xml" and "xml:" both give the default file. The text
// before the colon is not checked.
bool TestResultsTracker::Init(const CommandLine& command_line) {
  DCHECK(thread_checker_.CalledOnValidThread());

  // Init may be called only once.
  if (!xml_path_.empty()) {
    NOTREACHED();
    return false;
  }

  if (!command_line.HasSwitch("gtest_output"))
    return true;

  std::string flag = command_line.GetSwitchValueASCII("gtest_output");
  size_t colon_pos = flag.find(':');
  FilePath path;
  if (colon_pos != std::string::npos) {
    FilePath flag_path = command_line.GetSwitchValuePath("gtest_output");
    FilePath::StringType path_string = flag_path.value();
    // The path is cut from the native path value, not from the ASCII copy that served to find the
    // colon.
    path = FilePath(path_string.substr(colon_pos + 1));
    // A trailing separator names a directory: the file is named after the
    // program.
    if (path.EndsWithSeparator()) {
      FilePath executable = command_line.GetProgram().BaseName();
      path = path.Append(executable.ReplaceExtension("xml"));
    }
  }
  if (path.value().empty())
    path = FilePath(kDefaultOutputFile);
  // Checked before any test runs, so that a bad path fails at once and not after a long run. This
  // may create the output directory.
  if (!CheckResultFileWritable(path)) {
    LOG(ERROR) << "Cannot open output file: " << path.value() << ".";
    return false;
  }
  // Stored only after the check has passed; after a failed Init, SaveSummaryAsXML writes nothing
  // and returns true.
  xml_path_ = path;
  return true;
}

void TestResultsTracker::OnTestIterationStarting() {
  DCHECK(thread_checker_.CalledOnValidThread());

  // Both lines belong together: iteration_ has to stay one less than the size of
  // per_iteration_data_, or the lookups by iteration_ would go out of range.
  iteration_++;
  per_iteration_data_.push_back(PerIterationData());
}

// Keeps two forms of the name. "A.DISABLED_B" enters all_tests_ as "A.B", but its location stays
// under "A.DISABLED_B", since PrintTests looks locations up by the full name a result reports.
void TestResultsTracker::AddTest(const std::string& test_name,
                                 const std::string& file,
                                 int line) {
  // Record the test without the disabled marker so it is the same name
  // whether or not it ran disabled.
  all_tests_.insert(TestNameWithoutDisabledPrefix(test_name));
  // The first location wins.
  test_locations_.insert(std::make_pair(test_name, CodeLocation(file, line)));
}

void TestResultsTracker::AddDisabledTest(const std::string& test_name) {
  disabled_tests_.insert(TestNameWithoutDisabledPrefix(test_name));
}

void TestResultsTracker::AddTestResult(const TestResult& result) {
  DCHECK(thread_checker_.CalledOnValidThread());
  // A result that arrives before OnTestIterationStarting ends the process here; it would otherwise
  // index the vector with -1.
  CHECK_GE(iteration_, 0);

  // The first result of a test creates its entry, and a retry in the same iteration appends to it,
  // so the attempts stay in the order they were reported. The stored result keeps its own
  // full_name, marker included.
  per_iteration_data_[iteration_]
      .results[TestNameWithoutDisabledPrefix(result.full_name)]
      .test_results.push_back(result);
}

void TestResultsTracker::PrintSummaryOfCurrentIteration() const {
  PrintStatusLists(GetTestStatusMapForCurrentIteration());
}

void TestResultsTracker::PrintSummaryOfAllIterations() const {
  DCHECK(thread_checker_.CalledOnValidThread());

  // A test that passed in one iteration and crashed in another is in two of the map's sets. One
  // that crashed in three iterations is listed once.
  TestStatusMap tests_by_status(GetTestStatusMapForAllIterations());

  fprintf(stdout, "Summary of all test iterations:\n");
  fflush(stdout);

  PrintStatusLists(tests_by_status);

  fprintf(stdout, "End of the summary.\n");
  fflush(stdout);
}

void TestResultsTracker::PrintStatusLists(const TestStatusMap& map) const {
  for (const auto& listed : kListedStatuses) {
    auto it = map.find(listed.status);
    if (it != map.end())
      PrintTests(it->second, listed.description);
  }
}

void TestResultsTracker::AddGlobalTag(const std::string& tag) {
  global_tags_.insert(tag);
}

// Builds the whole document as a tree, moving each finished list or dictionary into its parent.
// Unlike the XML summary it holds each attempt, and it does not mention a run marked incomplete.
bool TestResultsTracker::SaveSummaryAsJSON(const FilePath& path,
                                           const std::vector<std::string>& additional_tags) const {
  std::unique_ptr<DictionaryValue> summary_root(new DictionaryValue);

  std::unique_ptr<ListValue> global_tags(new ListValue);
  for (const auto& global_tag : global_tags_)
    global_tags->AppendString(global_tag);
  // These tags go into this file alone and are not added to global_tags_. A tag present in both
  // places appears twice in the list.
  for (const auto& tag : additional_tags)
    global_tags->AppendString(tag);
  summary_root->SetWithoutPathExpansion("global_tags", std::move(global_tags));

  std::unique_ptr<ListValue> all_tests(new ListValue);
  for (const auto& test : all_tests_)
    all_tests->AppendString(test);
  summary_root->SetWithoutPathExpansion("all_tests", std::move(all_tests));

  std::unique_ptr<ListValue> disabled_tests(new ListValue);
  for (const auto& disabled_test : disabled_tests_)
    disabled_tests->AppendString(disabled_test);
  summary_root->SetWithoutPathExpansion("disabled_tests", std::move(disabled_tests));

  std::unique_ptr<ListValue> per_iteration_data(new ListValue);
  for (int i = 0; i <= iteration_; i++) {
    // An iteration without results still adds an empty dictionary, so the position in the list
    // equals the iteration's number.
    std::unique_ptr<DictionaryValue> current_iteration_data(new DictionaryValue);

    for (const auto& j : per_iteration_data_[i].results) {
      std::unique_ptr<ListValue> test_results(new ListValue);

      for (const TestResult& test_result : j.second.test_results) {
        std::unique_ptr<DictionaryValue> test_result_value(new DictionaryValue);

        test_result_value->SetStringWithoutPathExpansion("status",
                                                         test_result.StatusAsString());
        test_result_value->SetIntegerWithoutPathExpansion(
            "elapsed_time_ms", static_cast<int>(test_result.elapsed_time.InMilliseconds()));

        // The snippet may hold any bytes; JSON strings are UTF-8 only.
        SetTextWithBase64(test_result_value.get(), test_result.output_snippet,
                          "output_snippet", "losless_snippet", "output_snippet_base64");

        std::unique_ptr<ListValue> test_result_parts(new ListValue);
        for (const TestResultPart& result_part : test_result.test_result_parts) {
          std::unique_ptr<DictionaryValue> result_part_value(new DictionaryValue);
          result_part_value->SetStringWithoutPathExpansion("type", result_part.TypeAsString());
          result_part_value->SetStringWithoutPathExpansion("file", result_part.file_name);
          result_part_value->SetIntegerWithoutPathExpansion("line", result_part.line_number);
          SetTextWithBase64(result_part_value.get(), result_part.summary, "summary",
                            "lossless_summary", "summary_base64");
          SetTextWithBase64(result_part_value.get(), result_part.message, "message",
                            "lossless_message", "message_base64");
          test_result_parts->Append(std::move(result_part_value));
        }
        test_result_value->SetWithoutPathExpansion("result_parts",
                                                   std::move(test_result_parts));

        test_results->Append(std::move(test_result_value));
      }

      // Test names contain dots, which the path-expanding setters would treat as nesting:
      // "Suite.Case" would become a dictionary "Suite" holding "Case".
      current_iteration_data->SetWithoutPathExpansion(j.first, std::move(test_results));
    }
    per_iteration_data->Append(std::move(current_iteration_data));
  }
  summary_root->SetWithoutPathExpansion("per_iteration_data", std::move(per_iteration_data));

  std::unique_ptr<DictionaryValue> test_locations(new DictionaryValue);
  // The keys here keep the disabled marker, unlike those of the results and of "all_tests".
  for (const auto& item : test_locations_) {
    std::unique_ptr<DictionaryValue> location_value(new DictionaryValue);
    location_value->SetStringWithoutPathExpansion("file", item.second.file);
    location_value->SetIntegerWithoutPathExpansion("line", item.second.line);
    test_locations->SetWithoutPathExpansion(item.first, std::move(location_value));
  }
  summary_root->SetWithoutPathExpansion("test_locations", std::move(test_locations));

  std::string json;
  JSONStringValueSerializer serializer(&json);
  // When serializing fails, the file is not touched.
  return serializer.Serialize(*summary_root) && WriteResultFileAtomically(path, json);
}

TestResultsTracker::TestStatusMap TestResultsTracker::GetTestStatusMapForCurrentIteration()
    const {
  TestStatusMap tests_by_status;
  GetTestStatusForIteration(iteration_, &tests_by_status);
  return tests_by_status;
}

// Requires more than one attempt in the same iteration with a pass at the end; a pass in a later
// iteration does not make up for an earlier one. The names are those the results reported, with
// any disabled marker.
std::set<std::string> TestResultsTracker::GetTestsPassedOnlyOnRetry() const {
  std::set<std::string> tests;
  for (int i = 0; i <= iteration_; i++) {
    for (const auto& test : per_iteration_data_[i].results) {
      const std::vector<TestResult>& attempts = test.second.test_results;
      if (attempts.size() > 1 && attempts.back().status == TestResult::TEST_SUCCESS)
        tests.insert(attempts.back().full_name);
    }
  }
  return tests;
}

// Uses the newest iteration and the last attempt's own time, without adding the time of earlier
// attempts. The keys lack the disabled marker, unlike the names from GetTestsPassedOnlyOnRetry.
std::map<std::string, TimeDelta> TestResultsTracker::GetTimesOfPassedTests() const {
  std::map<std::string, TimeDelta> times;
  if (iteration_ < 0)
    return times;
  for (const auto& test : per_iteration_data_[iteration_].results) {
    const TestResult& last = test.second.test_results.back();
    if (last.status == TestResult::TEST_SUCCESS)
      times[test.first] = last.elapsed_time;
  }
  return times;
}

TestResultsTracker::TestStatusMap TestResultsTracker::GetTestStatusMapForAllIterations() const {
  TestStatusMap tests_by_status;
  for (int i = 0; i <= iteration_; i++)
    GetTestStatusForIteration(i, &tests_by_status);
  return tests_by_status;
}

// Adds to `map` without clearing it, which lets GetTestStatusMapForAllIterations merge the
// iterations into one map.
void TestResultsTracker::GetTestStatusForIteration(int iteration, TestStatusMap* map) const {
  // Covers a summary of the current iteration requested before one has started, when iteration_ is
  // -1; the map then stays empty.
  if (iteration < 0)
    return;
  for (const auto& j : per_iteration_data_[iteration].results) {
    // The last attempt decides.
    const TestResult& result = j.second.test_results.back();
    (*map)[result.status].insert(result.full_name);
  }
}

void TestResultsTracker::PrintTests(const std::set<std::string>& tests,
                                    const std::string& description) const {
  if (tests.empty())
    return;

  // Gives "1 test failed:" or "2 tests timed out:"; the wording comes from kListedStatuses.
  fprintf(stdout, "%zu test%s %s:\n", tests.size(), tests.size() != 1 ? "s" : "",
          description.c_str());
  for (const std::string& name : tests) {
    // A result can name a test that AddTest did not register under exactly that name; it is then
    // printed without a location.
    auto location = test_locations_.find(name);
    if (location == test_locations_.end()) {
      fprintf(stdout, "    %s\n", name.c_str());
      continue;
    }
    fprintf(stdout, "    %s (%s:%d)\n", name.c_str(), location->second.file.c_str(),
            location->second.line);
  }
  fflush(stdout);
}

}  // namespace base
