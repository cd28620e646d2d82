// The launcher's XML summary is built from what the children report: test
// names, failure messages and output snippets can hold any bytes. Whatever
// they hold, the document must be well formed, and every name that XML can
// carry must come back as it went in.

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "base/logging.h"
#include "base/strings/string_split.h"
#include "base/strings/utf_string_conversion_utils.h"
#include "base/test/gtest_util.h"
#include "base/test/launcher/test_result.h"
#include "base/test/launcher/test_results_tracker.h"

namespace {

const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

// Whether XML 1.0 can hold `text` as it is: UTF-8 of characters only.
bool XmlCanHold(const std::string& text) {
  const int32_t length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length; ++i) {
    uint32_t code_point = 0;
    if (!base::ReadUnicodeCharacter(text.data(), length, &i, &code_point))
      return false;
    const bool allowed = code_point == 0x9 || code_point == 0xA || code_point == 0xD ||
                         (code_point >= 0x20 && code_point <= 0xD7FF) ||
                         (code_point >= 0xE000 && code_point <= 0xFFFD) ||
                         (code_point >= 0x10000 && code_point <= 0x10FFFF);
    if (!allowed)
      return false;
  }
  return true;
}

std::string Attribute(xmlNodePtr node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

}  // namespace

// Fields are separated by NUL bytes, four to a test: its status (the first
// byte) and case name, its name, a failure message and an output snippet.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> fields =
      base::SplitString(std::string(reinterpret_cast<const char*>(data), size),
                        std::string(1, '\0'), base::kKeepWhitespace, base::kSplitAll);
  base::TestResultsTracker tracker;
  tracker.OnTestIterationStarting();
  // The last result under each name the tracker keys by is the one written.
  std::map<std::string, std::pair<std::string, std::string>> expected;
  for (size_t i = 0; i + 3 < fields.size(); i += 4) {
    std::string test_case = fields[i].empty() ? "" : fields[i].substr(1);
    // The case name ends at the first point.
    for (char& c : test_case) {
      if (c == '.')
        c = '_';
    }
    base::TestResult result;
    result.full_name = test_case + "." + fields[i + 1];
    result.status = static_cast<base::TestResult::Status>(
        fields[i].empty() ? 0 : static_cast<uint8_t>(fields[i][0]) % 8);
    result.output_snippet = fields[i + 3];
    base::TestResultPart part;
    part.type = base::TestResultPart::kFatalFailure;
    part.summary = fields[i + 2];
    result.test_result_parts.push_back(part);
    tracker.AddTest(result.full_name, "file.cc", 1);
    tracker.AddTestResult(result);
    expected[base::TestNameWithoutDisabledPrefix(result.full_name)] =
        std::make_pair(test_case, fields[i + 1]);
  }

  const std::string xml = tracker.XmlSummary();
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  CHECK(doc) << "not well formed:\n" << xml;

  std::set<std::pair<std::string, std::string>> written;
  size_t test_cases = 0;
  for (xmlNodePtr suite = xmlDocGetRootElement(doc)->children; suite; suite = suite->next) {
    if (suite->type != XML_ELEMENT_NODE)
      continue;
    for (xmlNodePtr test = suite->children; test; test = test->next) {
      if (test->type != XML_ELEMENT_NODE)
        continue;
      ++test_cases;
      written.insert(std::make_pair(Attribute(test, "classname"), Attribute(test, "name")));
    }
  }
  CHECK_EQ(expected.size(), test_cases) << xml;
  for (const auto& entry : expected) {
    const std::pair<std::string, std::string>& name = entry.second;
    if (XmlCanHold(name.first) && XmlCanHold(name.second))
      CHECK(written.count(name)) << "lost " << name.first << "." << name.second << " in\n" << xml;
  }
  xmlFreeDoc(doc);
  return 0;
}
