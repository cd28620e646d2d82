/*
 * Turns the XML that a test process writes into a list of test results, and escapes text for that
 * XML's attributes. The reader drives a state machine in which each element is accepted only where
 * it is expected; anything else makes the call fail. A start marker adds a provisional crashed
 * result, the test's own element replaces it, and later failure and part elements amend the last
 * entry. So the order of elements in the file matters, and a file that just stops still yields the
 * tests read so far.
 */
#include "base/test/gtest_xml_util.h"

#include <stdarg.h>
#include <stdint.h>
#include <stdlib.h>

#include <algorithm>

#include "base/base64.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversion_utils.h"
#include "base/test/gtest_util.h"
#include "base/test/libxml/libxml_utils.h"

namespace base {

namespace {

// About eleven days: far beyond any test's time limit.
const double kMaxTestSeconds = 1e6;

// Collects libxml2's messages about a damaged file, which are expected when
// a child died mid-write and would only be noise on the console.
void NullXmlErrorFunc(void* context, const char* message, ...) {
  va_list args;
  va_start(args, message);
  std::string* error_string = static_cast<std::string*>(context);
  // Appends, since libxml2 may deliver one message in several calls.
  StringAppendV(error_string, message, args);
  va_end(args);
}

// Puts libxml2's generic error handler back on every way out.
class ScopedXmlErrorHandler {
 public:
  // The initializers save the old handler before the body installs the new one; the sink must
  // outlive this object.
  explicit ScopedXmlErrorHandler(std::string* sink)
      : saved_context_(xmlGenericErrorContext), saved_func_(xmlGenericError) {
    xmlSetGenericErrorFunc(sink, &NullXmlErrorFunc);
  }
  ~ScopedXmlErrorHandler() { xmlSetGenericErrorFunc(saved_context_, saved_func_); }

 private:
  void* saved_context_;
  xmlGenericErrorFunc saved_func_;
};

// The Base64 text inside the current element, decoded.
bool ReadBase64ElementContent(XmlReader* xml_reader, std::string* decoded) {
  std::string content;
  return xml_reader->ReadElementContent(&content) && Base64Decode(content, decoded);
}

}  // namespace

std::string XmlEscapeAttribute(const std::string& value) {
  // What XML 1.0 cannot hold at all, even as a character reference, becomes
  // U+FFFD: one such byte in a failure message would make the whole document
  // unreadable.
  static const char kReplacement[] = "\xEF\xBF\xBD";
  std::string escaped;
  escaped.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    switch (c) {
      case '&':
        escaped += "&amp;";
        continue;
      case '<':
        escaped += "&lt;";
        continue;
      case '>':
        escaped += "&gt;";
        continue;
      case '"':
        escaped += "&quot;";
        continue;
      case '\'':
        escaped += "&apos;";
        continue;
      // A reader folds raw white space in attribute values into spaces.
      case '\t':
        escaped += "&#9;";
        continue;
      case '\n':
        escaped += "&#10;";
        continue;
      case '\r':
        escaped += "&#13;";
        continue;
    }
    // Tab, line feed and carriage return were handled above; the other control characters, zero
    // included, have no XML form.
    if (c < 0x20) {
      escaped += kReplacement;
      continue;
    }
    if (c < 0x80) {
      escaped += static_cast<char>(c);
      continue;
    }
    // A multi-byte sequence is at most four bytes long.
    const int32_t window = static_cast<int32_t>(std::min<size_t>(value.size() - i, 4));
    // Index of the last byte consumed, relative to i; ReadUnicodeCharacter can advance it on
    // failure too.
    int32_t last = 0;
    uint32_t code_point = 0;
    // U+FFFE and U+FFFF decode correctly but are not XML characters, so they are tested apart.
    if (ReadUnicodeCharacter(value.data() + i, window, &last, &code_point) &&
        code_point != 0xFFFEu && code_point != 0xFFFFu) {
      escaped.append(value, i, static_cast<size_t>(last) + 1);
    } else {
      escaped += kReplacement;
    }
    // The loop's own increment adds the final step: a three-byte character leaves last at 2, so i
    // moves by 3 in all. In a C3 byte followed by an open parenthesis last stays 0, so the
    // parenthesis is read again as a character of its own.
    i += static_cast<size_t>(last);
  }
  return escaped;
}

bool ProcessGTestOutput(const FilePath& output_file,
                        std::vector<TestResult>* results,
                        bool* crashed) {
  std::string xml_contents;
  if (!ReadFileToString(output_file, &xml_contents))
    return false;
  return ProcessGTestOutputContents(xml_contents, results, crashed);
}

// On false, results may already hold tests read before the fault, and crashed is left unwritten;
// callers must not use the flag then.
bool ProcessGTestOutputContents(const std::string& xml_contents,
                                std::vector<TestResult>* results,
                                bool* crashed) {
  DCHECK(results);
  // Results and parts attach to the last test read; none may come before it.
  const size_t results_before = results->size();

  std::string xml_errors;
  // Declared after the string it writes to and before the reader, so it is still in place while
  // the reader is destroyed and gone before the string is.
  ScopedXmlErrorHandler error_handler(&xml_errors);

  XmlReader xml_reader;
  if (!xml_reader.Load(xml_contents))
    return false;

  // STATE_TESTSUITE is the level inside testsuites and STATE_TESTCASE the level inside one
  // testsuite; a testcase element has no state of its own.
  enum {
    STATE_INIT,
    STATE_TESTSUITE,
    STATE_TESTCASE,
    STATE_TEST_RESULT,
    STATE_FAILURE,
    STATE_END,
  } state = STATE_INIT;

  // Read gives false both at the end and at a parse error, so a file cut mid-element leaves the
  // loop quietly and state tells how far it got.
  while (xml_reader.Read()) {
    xml_reader.SkipToElement();
    std::string node_name(xml_reader.NodeName());

    switch (state) {
      case STATE_INIT:
        if (node_name == "testsuites" && !xml_reader.IsClosingElement())
          state = STATE_TESTSUITE;
        else
          return false;
        break;
      case STATE_TESTSUITE:
        if (node_name == "testsuites" && xml_reader.IsClosingElement())
          state = STATE_END;
        else if (node_name == "testsuite" && !xml_reader.IsClosingElement())
          state = STATE_TESTCASE;
        else
          return false;
        break;
      case STATE_TESTCASE:
        if (node_name == "testsuite" && xml_reader.IsClosingElement()) {
          state = STATE_TESTSUITE;
        } else if (node_name == "x-teststart" && !xml_reader.IsClosingElement()) {
          // A placeholder until the test's own result arrives: if it never
          // does, the child died inside the test.
          std::string test_case_name;
          if (!xml_reader.NodeAttribute("classname", &test_case_name))
            return false;
          std::string test_name;
          if (!xml_reader.NodeAttribute("name", &test_name))
            return false;

          TestResult result;
          result.full_name = FormatFullTestName(test_case_name, test_name);
          result.elapsed_time = TimeDelta();
          result.status = TestResult::TEST_CRASH;
          results->push_back(result);
        } else if (node_name == "testcase" && !xml_reader.IsClosingElement()) {
          std::string test_status;
          if (!xml_reader.NodeAttribute("status", &test_status))
            return false;

          if (test_status != "run" && test_status != "notrun")
            return false;
          // A notrun element changes nothing: the break leaves the switch, and a start marker
          // already read for that test stays as crashed.
          if (test_status != "run")
            break;

          TestResult result;

          std::string test_case_name;
          if (!xml_reader.NodeAttribute("classname", &test_case_name))
            return false;
          std::string test_name;
          if (!xml_reader.NodeAttribute("name", &test_name))
            return false;
          // Must come out the same as the placeholder's name, or the comparison below would keep
          // both entries.
          result.full_name = test_case_name + "." + test_name;

          // Provisional: a skip mark or a later failure element changes it.
          result.status = TestResult::TEST_SUCCESS;

          std::string test_time_str;
          if (!xml_reader.NodeAttribute("time", &test_time_str))
            return false;
          // Seconds; what no test can take is a damaged file.
          const double seconds = strtod(test_time_str.c_str(), nullptr);
          // Written as a negated range so that NaN, for which both comparisons are false, is
          // refused too. The bound also keeps the conversion below in range: 1e6 seconds is 1e12
          // microseconds.
          if (!(seconds >= 0 && seconds <= kMaxTestSeconds))
            return false;
          // The cast drops the fraction: 0.123 gives 123000, while 1.005 lands just under 1005000
          // and gives 1004999.
          result.elapsed_time = TimeDelta::FromMicroseconds(
              static_cast<int64_t>(seconds * Time::kMicrosecondsPerSecond));

          // A test that skipped itself (GTEST_SKIP) says so here.
          std::string test_result;
          if (xml_reader.NodeAttribute("result", &test_result) && test_result == "skipped")
            result.status = TestResult::TEST_SKIPPED;

          // The finished test replaces its own placeholder.
          if (results->size() > results_before && results->back().full_name == result.full_name &&
              results->back().status == TestResult::TEST_CRASH) {
            // Only an entry added by this call can go; a crashed result of the same name from an
            // earlier file stays.
            results->pop_back();
          }

          results->push_back(result);
        } else if (node_name == "failure" && !xml_reader.IsClosingElement()) {
          std::string failure_message;
          if (!xml_reader.NodeAttribute("message", &failure_message))
            return false;

          // With 3 results from earlier files and none from this one, back() would be a foreign
          // test; with none at all it would not exist.
          if (results->size() == results_before)
            return false;
          results->back().status = TestResult::TEST_FAILURE;

          // A separate closing tag must follow: libxml2 reports no end for a self-closed element,
          // and the next node would then be refused.
          state = STATE_FAILURE;
        } else if (node_name == "testcase" && xml_reader.IsClosingElement()) {
          // Deliberately empty.
        } else if (node_name == "x-test-result-part" && !xml_reader.IsClosingElement()) {
          std::string result_type;
          if (!xml_reader.NodeAttribute("type", &result_type))
            return false;

          std::string file_name;
          if (!xml_reader.NodeAttribute("file", &file_name))
            return false;

          std::string line_number_str;
          if (!xml_reader.NodeAttribute("line", &line_number_str))
            return false;

          int line_number;
          if (!StringToInt(line_number_str, &line_number))
            return false;

          TestResultPart::Type type;
          if (!TestResultPart::TypeFromString(result_type, &type))
            return false;

          TestResultPart test_result_part;
          test_result_part.type = type;
          test_result_part.file_name = file_name;
          test_result_part.line_number = line_number;
          if (results->size() == results_before)
            return false;
          results->back().test_result_parts.push_back(test_result_part);

          // Summary and message are read in this state until the part's closing tag returns to
          // STATE_TESTCASE; either may be missing.
          state = STATE_TEST_RESULT;
        } else {
          return false;
        }
        break;
      case STATE_TEST_RESULT:
        if ((node_name == "summary" || node_name == "message") &&
            !xml_reader.IsClosingElement()) {
          std::string decoded;
          if (!ReadBase64ElementContent(&xml_reader, &decoded))
            return false;

          // Only reached from inside a part, which needs a test.
          DCHECK(results->size() > results_before);
          DCHECK(!results->back().test_result_parts.empty());
          TestResultPart& part = results->back().test_result_parts.back();
          (node_name == "summary" ? part.summary : part.message) = decoded;
        } else if ((node_name == "summary" || node_name == "message") &&
                   xml_reader.IsClosingElement()) {
        } else if (node_name == "x-test-result-part" && xml_reader.IsClosingElement()) {
          state = STATE_TESTCASE;
        } else {
          return false;
        }
        break;
      case STATE_FAILURE:
        if (node_name == "failure" && xml_reader.IsClosingElement())
          state = STATE_TESTCASE;
        else
          return false;
        break;
      case STATE_END:
        // Nothing may follow the closing root element.
        return false;
    }
  }

  *crashed = (state != STATE_END);
  // A file that stops after a start marker ends in STATE_TESTCASE: the call succeeds, crashed is
  // true and the placeholder remains.
  return true;
}

}  // namespace base
