/*
 * Turns assertion types and test statuses into the fixed strings used in results, and splits a
 * test's full name at its first dot. TypeFromString and TypeAsString are inverses over the same
 * three strings, so a new type has to be added to both.
 */
#include "base/test/launcher/test_result.h"

#include <stddef.h>

#include "base/logging.h"

namespace base {

// static
bool TestResultPart::TypeFromString(const std::string& str, Type* type) {
  if (str == "success")
    *type = kSuccess;
  else if (str == "failure")
    *type = kNonFatalFailure;
  else if (str == "fatal_failure")
    *type = kFatalFailure;
  else
    return false;
  return true;
}

std::string TestResultPart::TypeAsString() const {
  switch (type) {
    case kSuccess:
      return "success";
    case kNonFatalFailure:
      return "failure";
    case kFatalFailure:
      return "fatal_failure";
  }
  // Reached only when `type` holds a value outside the enum, since each enumerator returns above.
  NOTREACHED();
  return "unknown";
}

TestResult::TestResult() : status(TEST_UNKNOWN) {}
TestResult::TestResult(const TestResult& other) = default;
TestResult& TestResult::operator=(const TestResult& other) = default;
TestResult::~TestResult() = default;

std::string TestResult::StatusAsString() const {
  switch (status) {
    case TEST_UNKNOWN:
      return "UNKNOWN";
    case TEST_SUCCESS:
      return "SUCCESS";
    case TEST_FAILURE:
      return "FAILURE";
    case TEST_FAILURE_ON_EXIT:
      return "FAILURE_ON_EXIT";
    case TEST_TIMEOUT:
      return "TIMEOUT";
    case TEST_CRASH:
      return "CRASH";
    case TEST_SKIPPED:
      return "SKIPPED";
    case TEST_EXCESSIVE_OUTPUT:
      return "EXCESSIVE_OUTPUT";
  }
  NOTREACHED();
  return std::string();
}

std::string TestResult::GetTestCaseName() const {
  size_t dot_pos = full_name.find('.');
  // A name without a dot ends the process here; substr would otherwise return the whole name as
  // the test case.
  CHECK_NE(dot_pos, std::string::npos);
  return full_name.substr(0, dot_pos);
}

std::string TestResult::GetTestName() const {
  size_t dot_pos = full_name.find('.');
  CHECK_NE(dot_pos, std::string::npos);
  // For "A." the start equals the length, which substr accepts, giving an empty name.
  return full_name.substr(dot_pos + 1);
}

}  // namespace base
