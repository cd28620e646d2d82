#ifndef BASE_TEST_GTEST_XML_UNITTEST_RESULT_PRINTER_H_
#define BASE_TEST_GTEST_XML_UNITTEST_RESULT_PRINTER_H_

#include <stdio.h>

#include "base/macros.h"
#include "gtest/gtest.h"

namespace base {

class FilePath;

// Writes the results of a test process as XML while the tests run, flushing
// after every event, so that a process that dies leaves a readable prefix.
class XmlUnitTestResultPrinter : public testing::EmptyTestEventListener {
 public:
  XmlUnitTestResultPrinter();
  ~XmlUnitTestResultPrinter() override;

  // Opens (creating or truncating) the file; false when that fails.
  bool Initialize(const FilePath& output_file_path);

 private:
  // testing::EmptyTestEventListener:
  void OnTestCaseStart(const testing::TestCase& test_case) override;
  void OnTestStart(const testing::TestInfo& test_info) override;
  void OnTestEnd(const testing::TestInfo& test_info) override;
  void OnTestCaseEnd(const testing::TestCase& test_case) override;

  void WriteTestPartResult(const testing::TestPartResult& test_part_result);

  FILE* output_file_;
  // Whether a testsuite element is open: a process that exits inside a test
  // still closes it, so the file stays readable.
  bool in_test_case_;

  DISALLOW_COPY_AND_ASSIGN(XmlUnitTestResultPrinter);
};

}  // namespace base

#endif  // BASE_TEST_GTEST_XML_UNITTEST_RESULT_PRINTER_H_
