#ifndef BASE_TEST_GTEST_XML_UTIL_H_
#define BASE_TEST_GTEST_XML_UTIL_H_

#include <string>
#include <vector>

#include "base/test/launcher/test_result.h"

namespace base {

class FilePath;

// Reads a child process's result file into `results` (appending). Returns
// false when the file cannot be read or breaks the expected shape; true
// otherwise, with `crashed` telling whether the file ended before its
// closing element (the child died).
bool ProcessGTestOutput(const FilePath& output_file,
                        std::vector<TestResult>* results,
                        bool* crashed);

// The same for the contents of such a file. A child may write anything, so
// no input ends the reading process: what breaks the shape is refused.
bool ProcessGTestOutputContents(const std::string& xml_contents,
                                std::vector<TestResult>* results,
                                bool* crashed);

// `value` for an attribute in double quotes: the five XML special characters
// and the white space a reader would fold written as references, and every
// byte sequence XML cannot hold (control characters, ill-formed UTF-8,
// U+FFFE and U+FFFF) replaced by U+FFFD.
std::string XmlEscapeAttribute(const std::string& value);

}  // namespace base

#endif  // BASE_TEST_GTEST_XML_UTIL_H_
