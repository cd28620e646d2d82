/*
 * Lists the tests registered with Google Test, reading the framework's own registry, and builds or
 * strips test names.
 */
#include "base/test/gtest_util.h"

#include "base/strings/string_util.h"
#include "gtest/gtest.h"

namespace base {

// Only the int needs setting; the strings start empty by themselves.
TestIdentifier::TestIdentifier() : line(0) {}
TestIdentifier::TestIdentifier(const TestIdentifier& other) = default;
TestIdentifier::~TestIdentifier() = default;

std::string FormatFullTestName(const std::string& test_case_name,
                               const std::string& test_name) {
  return test_case_name + "." + test_name;
}

std::string TestNameWithoutDisabledPrefix(const std::string& test_name) {
  std::string test_name_no_disabled(test_name);
  // Every occurrence goes, not just a leading one: DISABLED_FooDISABLED_Bar becomes FooBar.
  ReplaceSubstringsAfterOffset(&test_name_no_disabled, 0, "DISABLED_", "");
  return test_name_no_disabled;
}

std::vector<TestIdentifier> GetCompiledInTests() {
  testing::UnitTest* const unit_test = testing::UnitTest::GetInstance();
  std::vector<TestIdentifier> tests;
  // The total counts are used because the to-run counts would leave out disabled and filtered-out
  // tests.
  for (int i = 0; i < unit_test->total_test_case_count(); ++i) {
    const testing::TestCase* test_case = unit_test->GetTestCase(i);
    for (int j = 0; j < test_case->total_test_count(); ++j) {
      const testing::TestInfo* test_info = test_case->GetTestInfo(j);
      TestIdentifier test_data;
      test_data.test_case_name = test_case->name();
      test_data.test_name = test_info->name();
      test_data.file = test_info->file();
      test_data.line = test_info->line();
      tests.push_back(test_data);
    }
  }
  return tests;
}

}  // namespace base
