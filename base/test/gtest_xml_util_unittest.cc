/*
 * Feeds hand-written result files through the parser and checks the results, the crash flag and
 * the refusals; a separate test checks attribute escaping. Parser input is written to a file in a
 * temporary directory and parsed from there, so reading from disk is covered too. Escaped values
 * are judged by a strict libxml2 parse rather than by their spelling: what must hold is that the
 * document is well formed and the value reads back as expected.
 */
#include "base/test/gtest_xml_util.h"

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace base {
namespace {

// With kTail, the frame around the suites: leaving kTail out imitates a process that died before
// closing its file.
const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n";
const char kTail[] = "</testsuites>\n";

class GTestXmlUtilTest : public testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
  // directory.
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }

  // Parses `xml`; `crashed` starts true so that an unwritten flag shows.
  bool Parse(const std::string& xml, std::vector<TestResult>* results, bool* crashed) {
    // The same name each time: a later case overwrites the file of the one before.
    FilePath path = temp_dir_.GetPath().AppendASCII("results.xml");
    EXPECT_EQ(static_cast<int>(xml.size()), WriteFile(path, xml.data(), xml.size()));
    return ProcessGTestOutput(path, results, crashed);
  }

  ScopedTempDir temp_dir_;
};

TEST_F(GTestXmlUtilTest, CompleteAndTruncatedFiles) {
  // Same name and class as in kPass, since the parser replaces a start marker only when the full
  // names match.
  const std::string kStart = "    <x-teststart name=\"B\" classname=\"A\" />\n";
  const std::string kPass =
      "    <testcase name=\"B\" status=\"run\" time=\"0.123\" classname=\"A\">\n"
      "    </testcase>\n";
  // Every case is acceptable to the parser, truncated ones included; crashed and status vary
  // apart. A finished test without the closing root is a success in a crashed file, and a notrun
  // element leaves a crashed test in a complete one.
  const struct {
    const char* name;
    std::string xml;
    bool crashed;
    TestResult::Status status;
    // Microseconds, cut and not rounded: 1.005 has no exact double, so the failure case expects
    // 1004999 and not 1005000.
    int64_t elapsed_us;
  } kCases[] = {
      {"complete", kHead + std::string("  <testsuite>\n") + kStart + kPass + "  </testsuite>\n" +
                       kTail,
       false, TestResult::TEST_SUCCESS, 123000},
      {"died inside the test", kHead + std::string("  <testsuite>\n") + kStart, true,
       TestResult::TEST_CRASH, 0},
      {"cut mid-element", kHead + std::string("  <testsuite>\n") + kStart + "    <testc", true,
       TestResult::TEST_CRASH, 0},
      {"finished but no closing root", kHead + std::string("  <testsuite>\n") + kStart + kPass,
       true, TestResult::TEST_SUCCESS, 123000},
      {"notrun keeps the placeholder",
       kHead + std::string("  <testsuite>\n") + kStart +
           "    <testcase name=\"B\" status=\"notrun\" time=\"0\" classname=\"A\">\n"
           "    </testcase>\n  </testsuite>\n" +
           kTail,
       false, TestResult::TEST_CRASH, 0},
      {"failure",
       kHead + std::string("  <testsuite>\n") + kStart +
           "    <testcase name=\"B\" status=\"run\" time=\"1.005\" classname=\"A\">\n"
           "      <failure message=\"\" type=\"\"></failure>\n    </testcase>\n"
           "  </testsuite>\n" +
           kTail,
       false, TestResult::TEST_FAILURE, 1004999},
      {"skipped",
       kHead + std::string("  <testsuite>\n") + kStart +
           "    <testcase name=\"B\" status=\"run\" time=\"0.000\" classname=\"A\" "
           "result=\"skipped\">\n    </testcase>\n  </testsuite>\n" +
           kTail,
       false, TestResult::TEST_SKIPPED, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<TestResult> results;
    // Starts as the opposite of the expected value, so a flag the parser never wrote fails the
    // check.
    bool crashed = !c.crashed;
    ASSERT_TRUE(Parse(c.xml, &results, &crashed));
    EXPECT_EQ(c.crashed, crashed);
    // One entry even where a start marker and a finished test are both present: the second
    // replaces the first.
    ASSERT_EQ(1u, results.size());
    EXPECT_EQ("A.B", results[0].full_name);
    EXPECT_EQ(c.status, results[0].status);
    EXPECT_EQ(c.elapsed_us, results[0].elapsed_time.InMicroseconds());
  }
}

TEST_F(GTestXmlUtilTest, ShapeViolationsAreRejected) {
  // All cases but the first stop right at the bad element. Truncation alone is no reason for
  // refusal, as the test above shows, so a false result must come from the element itself.
  const std::string kOpen = kHead + std::string("  <testsuite>\n");
  const struct {
    const char* name;
    std::string xml;
  } kCases[] = {
      {"unknown element", kOpen + "    <bogus />\n  </testsuite>\n" + kTail},
      {"start without classname", kOpen + "    <x-teststart name=\"B\" />\n"},
      {"unknown status",
       kOpen + "    <testcase name=\"B\" status=\"ran\" time=\"0\" classname=\"A\">\n"},
      {"testcase without time", kOpen + "    <testcase name=\"B\" status=\"run\" classname=\"A\">\n"},
      {"part line not a number",
       kOpen + "    <x-teststart name=\"B\" classname=\"A\" />\n"
               "    <testcase name=\"B\" status=\"run\" time=\"0\" classname=\"A\">\n"
               "      <x-test-result-part type=\"failure\" file=\"f.cc\" line=\"12a\">\n"},
      {"part of unknown type",
       kOpen + "    <x-teststart name=\"B\" classname=\"A\" />\n"
               "    <testcase name=\"B\" status=\"run\" time=\"0\" classname=\"A\">\n"
               "      <x-test-result-part type=\"unknown\" file=\"f.cc\" line=\"12\">\n"},
      // What a damaged or hostile child may write: never a failed check or an
      // overflow in the launcher.
      {"failure before any test", kOpen + "    <failure message=\"m\" type=\"\">\n"},
      {"result part before any test",
       kOpen + "    <x-test-result-part type=\"failure\" file=\"f.cc\" line=\"1\">\n"},
      {"time beyond any test",
       kOpen + "    <testcase name=\"B\" status=\"run\" time=\"1e300\" classname=\"A\">\n"},
      {"negative time",
       kOpen + "    <testcase name=\"B\" status=\"run\" time=\"-1\" classname=\"A\">\n"},
      {"time not a number",
       kOpen + "    <testcase name=\"B\" status=\"run\" time=\"nan\" classname=\"A\">\n"},
      {"bad base64",
       kOpen + "    <x-teststart name=\"B\" classname=\"A\" />\n"
               "    <testcase name=\"B\" status=\"run\" time=\"0\" classname=\"A\">\n"
               "      <x-test-result-part type=\"failure\" file=\"f.cc\" line=\"12\">\n"
               "        <summary>!!!</summary>\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<TestResult> results;
    // Not checked afterwards: a refused file leaves the flag unwritten.
    bool crashed = false;
    EXPECT_FALSE(Parse(c.xml, &results, &crashed));
  }
}

TEST_F(GTestXmlUtilTest, ResultPartsAndEscapedAttributesSurvive) {
  // The summary is "sum<&>" in Base64; the message is empty.
  const std::string name = XmlEscapeAttribute("Has \"quotes\" & <tags>");
  // The name is escaped once and used in both elements. The part has a failure element beside it
  // because the status comes from that element, not from the part's type.
  const std::string xml =
      kHead + std::string("  <testsuite>\n") + "    <x-teststart name=\"" + name +
      "\" classname=\"A\" />\n"
      "    <testcase name=\"" + name + "\" status=\"run\" time=\"0.002\" classname=\"A\">\n"
      "      <failure message=\"\" type=\"\"></failure>\n"
      "      <x-test-result-part type=\"fatal_failure\" file=\"" +
      XmlEscapeAttribute("dir/a&b.cc") +
      "\" line=\"42\">\n"
      "        <summary>c3VtPCY+</summary>\n"
      "        <message></message>\n"
      "      </x-test-result-part>\n"
      "    </testcase>\n  </testsuite>\n" +
      kTail;
  std::vector<TestResult> results;
  bool crashed = true;
  ASSERT_TRUE(Parse(xml, &results, &crashed));
  EXPECT_FALSE(crashed);
  ASSERT_EQ(1u, results.size());
  // The reader undoes the escaping, so the result holds the raw text.
  EXPECT_EQ("A.Has \"quotes\" & <tags>", results[0].full_name);
  EXPECT_EQ(TestResult::TEST_FAILURE, results[0].status);
  ASSERT_EQ(1u, results[0].test_result_parts.size());
  const TestResultPart& part = results[0].test_result_parts[0];
  EXPECT_EQ(TestResultPart::kFatalFailure, part.type);
  EXPECT_EQ("dir/a&b.cc", part.file_name);
  EXPECT_EQ(42, part.line_number);
  EXPECT_EQ("sum<&>", part.summary);
  EXPECT_EQ("", part.message);
}

// The value of attribute "a" of the root element of `xml`, read by a parser
// that refuses a document that is not well formed.
bool ReadAttributeStrictly(const std::string& xml, std::string* value) {
  // Without the recover option libxml2 returns null for a malformed document; the flags only
  // silence its messages and bar network access.
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc)
    return false;
  // xmlGetProp hands over a copy that the caller must free, so the text goes into value first.
  xmlChar* attribute = xmlGetProp(xmlDocGetRootElement(doc), BAD_CAST "a");
  if (attribute)
    *value = reinterpret_cast<const char*>(attribute);
  xmlFree(attribute);
  xmlFreeDoc(doc);
  return attribute != nullptr;
}

TEST(XmlEscapeAttributeTest, EveryValueMakesAWellFormedDocument) {
  const char kReplacement[] = "\xEF\xBF\xBD";
  const struct {
    const char* name;
    // A std::string so that it can hold a zero byte; the control character case passes its length,
    // 15, because a plain literal would end at that byte.
    std::string value;
    // One replacement stands for one ill-formed sequence, not for one byte: the three-byte
    // surrogate gives a single one, while FE and FF, each invalid alone, give two.
    std::string read_back;
  } kCases[] = {
      {"markup", "<a href='x'>&amp;\"</a>", "<a href='x'>&amp;\"</a>"},
      {"white space kept", "tab\there\nnew line\r", "tab\there\nnew line\r"},
      {"control characters", std::string("bell\x07 nul\0 esc\x1b", 15),
       std::string("bell") + kReplacement + " nul" + kReplacement + " esc" + kReplacement},
      {"delete is a character", "del\x7f", "del\x7f"},
      {"UTF-8 kept", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5",
       "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5"},
      {"lone continuation byte", "a\x80z", std::string("a") + kReplacement + "z"},
      {"lead byte without its continuation", "a\xC3(z", std::string("a") + kReplacement + "(z"},
      {"cut short at the end", "a\xE2\x82", std::string("a") + kReplacement},
      {"overlong form", "a\xC0\xAFz", std::string("a") + kReplacement + "z"},
      {"encoded surrogate", "a\xED\xA0\x80z", std::string("a") + kReplacement + "z"},
      {"U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF",
       std::string(kReplacement) + kReplacement},
      {"bytes XML has no use for", "\xFE\xFF", std::string(kReplacement) + kReplacement},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string read_back;
    // The strict read covers both promises at once: a raw left angle bracket or control byte would
    // already make the parse fail.
    ASSERT_TRUE(ReadAttributeStrictly("<r a=\"" + XmlEscapeAttribute(c.value) + "\"/>",
                                      &read_back));
    EXPECT_EQ(c.read_back, read_back);
  }
}

TEST_F(GTestXmlUtilTest, MissingFileIsAnError) {
  std::vector<TestResult> results;
  bool crashed = false;
  // An unreadable file is refused and not reported as a crash, so a caller can tell the two apart.
  EXPECT_FALSE(
      ProcessGTestOutput(temp_dir_.GetPath().AppendASCII("absent.xml"), &results, &crashed));
}

}  // namespace
}  // namespace base
