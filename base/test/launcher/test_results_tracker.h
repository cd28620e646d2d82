#ifndef BASE_TEST_LAUNCHER_TEST_RESULTS_TRACKER_H_
#define BASE_TEST_LAUNCHER_TEST_RESULTS_TRACKER_H_

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/macros.h"
#include "base/test/launcher/test_result.h"
#include "base/threading/thread_checker.h"

namespace base {

class CommandLine;

// Writes |contents| to a temporary file beside |path| and renames it over
// |path|, so that a reader sees the old file or the new one, never a mix.
bool WriteResultFileAtomically(const FilePath& path, const std::string& contents);

// Whether a result file can be written at |path|: its directory is created
// when missing, and a file is made and removed there.
bool CheckResultFileWritable(const FilePath& path);

// The launcher's record of a run: which tests exist, every result of every
// attempt in every iteration, and the global tags. It prints the summaries
// and writes the JSON summary and, when asked on the command line, an XML
// summary.
class TestResultsTracker {
 public:
  TestResultsTracker();
  ~TestResultsTracker();

  // Takes the XML summary's path from "gtest_output"; false when that file
  // cannot be written.
  bool Init(const CommandLine& command_line);

  void OnTestIterationStarting();

  void AddTest(const std::string& test_name, const std::string& file, int line);
  void AddDisabledTest(const std::string& test_name);
  void AddTestResult(const TestResult& result);

  void PrintSummaryOfCurrentIteration() const;
  void PrintSummaryOfAllIterations() const;

  void AddGlobalTag(const std::string& tag);

  // Writes the JSON summary; true when all of it was written.
  bool SaveSummaryAsJSON(const FilePath& path,
                         const std::vector<std::string>& additional_tags) const;

  // Writes the XML summary "gtest_output" asked for of what has run so far;
  // true when it was written or none was asked for.
  bool SaveSummaryAsXML() const;

  // The run stopped before every test had finished: the XML summary carries
  // an error that says why (`reason`), and a property "incomplete".
  void MarkIncomplete(const std::string& reason);

  // The XML summary document itself.
  std::string XmlSummary() const;

  // Final status (of the last attempt) to the names that ended with it.
  typedef std::map<TestResult::Status, std::set<std::string>> TestStatusMap;
  TestStatusMap GetTestStatusMapForCurrentIteration() const;
  TestStatusMap GetTestStatusMapForAllIterations() const;

  // Tests that failed and then passed on a retry, in any iteration.
  std::set<std::string> GetTestsPassedOnlyOnRetry() const;

  // The elapsed time of each test whose last attempt passed, in the current
  // iteration.
  std::map<std::string, TimeDelta> GetTimesOfPassedTests() const;

 private:
  struct AggregateTestResult {
    AggregateTestResult();
    AggregateTestResult(const AggregateTestResult& other);
    ~AggregateTestResult();

    std::vector<TestResult> test_results;
  };

  struct PerIterationData {
    PerIterationData();
    PerIterationData(const PerIterationData& other);
    ~PerIterationData();

    // Test name (without the disabled marker) to its results.
    typedef std::map<std::string, AggregateTestResult> ResultsMap;
    ResultsMap results;
  };

  struct CodeLocation {
    CodeLocation(const std::string& f, int l) : file(f), line(l) {}

    std::string file;
    int line;
  };

  void GetTestStatusForIteration(int iteration, TestStatusMap* map) const;
  void PrintTests(const std::set<std::string>& tests, const std::string& description) const;
  void PrintStatusLists(const TestStatusMap& map) const;

  ThreadChecker thread_checker_;

  std::set<std::string> global_tags_;
  std::set<std::string> all_tests_;
  std::map<std::string, CodeLocation> test_locations_;
  std::set<std::string> disabled_tests_;
  std::vector<PerIterationData> per_iteration_data_;
  int iteration_;
  // Empty without "gtest_output".
  FilePath xml_path_;
  // Empty while the run is whole.
  std::string incomplete_reason_;

  DISALLOW_COPY_AND_ASSIGN(TestResultsTracker);
};

}  // namespace base

#endif  // BASE_TEST_LAUNCHER_TEST_RESULTS_TRACKER_H_
