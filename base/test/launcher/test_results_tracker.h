#ifndef BASE_TEST_LAUNCHER_TEST_RESULTS_TRACKER_H_
#define BASE_TEST_LAUNCHER_TEST_RESULTS_TRACKER_H_

#include <stdio.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/macros.h"
#include "base/test/launcher/test_result.h"
#include "base/threading/thread_checker.h"

namespace base {

class CommandLine;
class FilePath;

// The launcher's record of a run: which tests exist, every result of every
// attempt in every iteration, and the global tags. It prints the summaries,
// writes the JSON summary and, when asked on the command line, an XML summary
// when it is destroyed.
class TestResultsTracker {
 public:
  TestResultsTracker();
  ~TestResultsTracker();

  // Opens the XML summary that "gtest_output" asks for; false when it cannot.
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

  // Final status (of the last attempt) to the names that ended with it.
  typedef std::map<TestResult::Status, std::set<std::string>> TestStatusMap;
  TestStatusMap GetTestStatusMapForCurrentIteration() const;
  TestStatusMap GetTestStatusMapForAllIterations() const;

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
  void WriteXmlSummary();

  ThreadChecker thread_checker_;

  std::set<std::string> global_tags_;
  std::set<std::string> all_tests_;
  std::map<std::string, CodeLocation> test_locations_;
  std::set<std::string> disabled_tests_;
  std::vector<PerIterationData> per_iteration_data_;
  int iteration_;
  FILE* out_;

  DISALLOW_COPY_AND_ASSIGN(TestResultsTracker);
};

}  // namespace base

#endif  // BASE_TEST_LAUNCHER_TEST_RESULTS_TRACKER_H_
