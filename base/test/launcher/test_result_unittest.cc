/*
 * Pins the status and type strings, the defaults of a new TestResult and the split of a full name,
 * then checks the gtest helpers that strip the disabled marker and list the compiled-in tests.
 * Where a test loops over a table, a new case is one more row.
 */
#include "base/test/launcher/test_result.h"

#include "base/test/gtest_util.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(TestResultTest, StatusStringsAreFixed) {
  const struct {
    TestResult::Status status;
    const char* text;
  } kCases[] = {
      {TestResult::TEST_UNKNOWN, "UNKNOWN"},
      {TestResult::TEST_SUCCESS, "SUCCESS"},
      {TestResult::TEST_FAILURE, "FAILURE"},
      {TestResult::TEST_FAILURE_ON_EXIT, "FAILURE_ON_EXIT"},
      {TestResult::TEST_TIMEOUT, "TIMEOUT"},
      {TestResult::TEST_CRASH, "CRASH"},
      {TestResult::TEST_SKIPPED, "SKIPPED"},
      {TestResult::TEST_EXCESSIVE_OUTPUT, "EXCESSIVE_OUTPUT"},
  };
  for (const auto& c : kCases) {
    TestResult result;
    result.status = c.status;
    EXPECT_EQ(c.text, result.StatusAsString());
  }
}

TEST(TestResultTest, DefaultsAndNameSplitting) {
  TestResult result;
  EXPECT_EQ(TestResult::TEST_UNKNOWN, result.status);
  EXPECT_EQ(TimeDelta(), result.elapsed_time);
  EXPECT_TRUE(result.test_result_parts.empty());

  const struct {
    const char* full_name;
    const char* test_case;
    const char* test;
  } kCases[] = {
      {"Suite.Case", "Suite", "Case"},
      {"Suite.Case.Extra", "Suite", "Case.Extra"},
      {"A.", "A", ""},
  };
  // Only the first dot splits: "Suite.Case.Extra" keeps its second dot in the test name.
  for (const auto& c : kCases) {
    result.full_name = c.full_name;
    EXPECT_EQ(c.test_case, result.GetTestCaseName());
    EXPECT_EQ(c.test, result.GetTestName());
  }
  EXPECT_EQ("A.", FormatFullTestName("A", ""));
}

TEST(TestResultDeathTest, NameWithoutDotIsFatal) {
  TestResult result;
  result.full_name = "NoDot";
  // The pattern is the variable's name as the failed CHECK_NE prints it, so renaming dot_pos in
  // GetTestCaseName means changing this test too.
  EXPECT_DEATH(result.GetTestCaseName(), "dot_pos");
}

TEST(TestResultPartTest, TypeStringsRoundTripCaseSensitively) {
  const struct {
    const char* text;
    bool valid;
    TestResultPart::Type type;
  } kCases[] = {
      {"success", true, TestResultPart::kSuccess},
      {"failure", true, TestResultPart::kNonFatalFailure},
      {"fatal_failure", true, TestResultPart::kFatalFailure},
      {"Failure", false, TestResultPart::kSuccess},
      {"unknown", false, TestResultPart::kSuccess},
      {"", false, TestResultPart::kSuccess},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    TestResultPart part;
    // Starts as kSuccess, the value the invalid rows expect, so those rows show that a rejected
    // string leaves `type` alone.
    TestResultPart::Type type = TestResultPart::kSuccess;
    EXPECT_EQ(c.valid, TestResultPart::TypeFromString(c.text, &type));
    EXPECT_EQ(c.type, type);
    if (c.valid) {
      part.type = type;
      EXPECT_EQ(c.text, part.TypeAsString());
    }
  }
}

TEST(GtestUtilTest, DisabledMarkerIsRemovedAnywhere) {
  // The marker goes from both halves of the name and, in the next case, from the middle of one.
  EXPECT_EQ("Suite.Case", TestNameWithoutDisabledPrefix("DISABLED_Suite.DISABLED_Case"));
  EXPECT_EQ("Suite.MY_Case", TestNameWithoutDisabledPrefix("Suite.MY_DISABLED_Case"));
  EXPECT_EQ("Suite.Case", TestNameWithoutDisabledPrefix("Suite.Case"));
}

TEST(GtestUtilTest, CompiledInTestsIncludeThisOneWithItsLocation) {
  std::vector<TestIdentifier> tests = GetCompiledInTests();
  bool found = false;
  for (const auto& test : tests) {
    // These strings repeat this test's own name, so renaming the test means editing them as well.
    if (test.test_case_name == "GtestUtilTest" &&
        test.test_name == "CompiledInTestsIncludeThisOneWithItsLocation") {
      found = true;
      // Looks for the file name alone, since the directory part may vary with the build.
      EXPECT_NE(std::string::npos, test.file.find("test_result_unittest.cc"));
      EXPECT_GT(test.line, 0);
    }
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace base
