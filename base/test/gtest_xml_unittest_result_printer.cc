#include "base/test/gtest_xml_unittest_result_printer.h"

#include "base/base64.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/test/gtest_xml_util.h"
#include "base/time/time.h"

namespace base {

namespace {

std::string Attr(const char* value) {
  return XmlEscapeAttribute(value ? value : "");
}

}  // namespace

XmlUnitTestResultPrinter::XmlUnitTestResultPrinter()
    : output_file_(nullptr), in_test_case_(false) {}

XmlUnitTestResultPrinter::~XmlUnitTestResultPrinter() {
  if (output_file_) {
    // Reached by exit() inside a test too. A mismatched closing tag would
    // make the reader drop the whole file; closed properly, the test that
    // never ended keeps its start marker and counts as crashed.
    if (in_test_case_)
      fprintf(output_file_, "  </testsuite>\n");
    fprintf(output_file_, "</testsuites>\n");
    fflush(output_file_);
    CloseFile(output_file_);
  }
}

bool XmlUnitTestResultPrinter::Initialize(const FilePath& output_file_path) {
  DCHECK(!output_file_);
  output_file_ = OpenFile(output_file_path, "w");
  if (!output_file_)
    return false;

  fprintf(output_file_, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n");
  fflush(output_file_);

  return true;
}

void XmlUnitTestResultPrinter::OnTestCaseStart(const testing::TestCase& /*test_case*/) {
  fprintf(output_file_, "  <testsuite>\n");
  fflush(output_file_);
  in_test_case_ = true;
}

void XmlUnitTestResultPrinter::OnTestStart(const testing::TestInfo& test_info) {
  // No elapsed time yet: this only marks where a crash happened.
  fprintf(output_file_, "    <x-teststart name=\"%s\" classname=\"%s\" />\n",
          Attr(test_info.name()).c_str(), Attr(test_info.test_case_name()).c_str());
  fflush(output_file_);
}

void XmlUnitTestResultPrinter::OnTestEnd(const testing::TestInfo& test_info) {
  const testing::TestResult* result = test_info.result();
  // A skipped test is marked as such; its skip note is in the test's output.
  fprintf(output_file_,
          "    <testcase name=\"%s\" status=\"run\" time=\"%.3f\" classname=\"%s\"%s>\n",
          Attr(test_info.name()).c_str(),
          static_cast<double>(result->elapsed_time()) / Time::kMillisecondsPerSecond,
          Attr(test_info.test_case_name()).c_str(),
          result->Skipped() ? " result=\"skipped\"" : "");
  if (result->Failed()) {
    fprintf(output_file_, "      <failure message=\"\" type=\"\"></failure>\n");
  }
  for (int i = 0; i < result->total_part_count(); ++i) {
    if (result->GetTestPartResult(i).type() == testing::TestPartResult::kSkip)
      continue;
    WriteTestPartResult(result->GetTestPartResult(i));
  }
  fprintf(output_file_, "    </testcase>\n");
  fflush(output_file_);
}

void XmlUnitTestResultPrinter::OnTestCaseEnd(const testing::TestCase& /*test_case*/) {
  fprintf(output_file_, "  </testsuite>\n");
  fflush(output_file_);
  in_test_case_ = false;
}

void XmlUnitTestResultPrinter::WriteTestPartResult(
    const testing::TestPartResult& test_part_result) {
  const char* type = "unknown";
  switch (test_part_result.type()) {
    case testing::TestPartResult::kSuccess:
      type = "success";
      break;
    case testing::TestPartResult::kNonFatalFailure:
      type = "failure";
      break;
    case testing::TestPartResult::kFatalFailure:
      type = "fatal_failure";
      break;
    default:
      break;
  }
  // Summary and message travel in Base64 so any bytes survive.
  std::string summary = test_part_result.summary();
  std::string summary_encoded;
  Base64Encode(summary, &summary_encoded);
  std::string message = test_part_result.message();
  std::string message_encoded;
  Base64Encode(message, &message_encoded);
  fprintf(output_file_,
          "      <x-test-result-part type=\"%s\" file=\"%s\" line=\"%d\">\n"
          "        <summary>%s</summary>\n"
          "        <message>%s</message>\n"
          "      </x-test-result-part>\n",
          type, Attr(test_part_result.file_name()).c_str(), test_part_result.line_number(),
          summary_encoded.c_str(), message_encoded.c_str());
  fflush(output_file_);
}

}  // namespace base
