#ifndef BASE_TEST_LAUNCHER_TEST_RESULT_H_
#define BASE_TEST_LAUNCHER_TEST_RESULT_H_

#include <string>
#include <vector>

#include "base/time/time.h"

namespace base {

// One assertion result inside a test run.
struct TestResultPart {
  enum Type {
    kSuccess = 0,          // SUCCESS
    kNonFatalFailure = 1,  // EXPECT_*
    kFatalFailure = 2,     // ASSERT_*
  };

  // Sets `type` for "success", "failure" or "fatal_failure"; false (and
  // `type` untouched) for anything else.
  static bool TypeFromString(const std::string& str, Type* type);
  std::string TypeAsString() const;

  Type type = kSuccess;
  std::string file_name;
  int line_number = 0;
  std::string summary;
  std::string message;
};

// The outcome of one run of one test.
struct TestResult {
  // The values appear in result files: keep them.
  enum Status {
    TEST_UNKNOWN,           // Status not set.
    TEST_SUCCESS,           // Test passed.
    TEST_FAILURE,           // Assertion failure (e.g. EXPECT_TRUE, not DCHECK).
    TEST_FAILURE_ON_EXIT,   // Passed but the process exited with an error.
    TEST_TIMEOUT,           // Took too long.
    TEST_CRASH,             // The process died inside the test.
    TEST_SKIPPED,           // Not run.
    TEST_EXCESSIVE_OUTPUT,  // Passed but printed too much.
  };

  TestResult();
  TestResult(const TestResult& other);
  TestResult& operator=(const TestResult& other);
  ~TestResult();

  std::string StatusAsString() const;

  // The parts of `full_name` before and after its first dot.
  std::string GetTestCaseName() const;
  std::string GetTestName() const;

  std::string full_name;
  Status status;
  TimeDelta elapsed_time;
  std::string output_snippet;
  std::vector<TestResultPart> test_result_parts;
};

}  // namespace base

#endif  // BASE_TEST_LAUNCHER_TEST_RESULT_H_
