#ifndef BASE_TEST_GTEST_UTIL_H_
#define BASE_TEST_GTEST_UTIL_H_

#include <string>
#include <vector>

namespace base {

// A test compiled into the executable.
struct TestIdentifier {
  TestIdentifier();
  TestIdentifier(const TestIdentifier& other);
  ~TestIdentifier();

  std::string test_case_name;
  std::string test_name;
  std::string file;
  int line;
};

// "Case.Test".
std::string FormatFullTestName(const std::string& test_case_name,
                               const std::string& test_name);

// `test_name` with every "DISABLED_" removed, wherever it stands.
std::string TestNameWithoutDisabledPrefix(const std::string& test_name);

// Every registered test in registration order, disabled and filtered-out
// ones included.
std::vector<TestIdentifier> GetCompiledInTests();

}  // namespace base

#endif  // BASE_TEST_GTEST_UTIL_H_
