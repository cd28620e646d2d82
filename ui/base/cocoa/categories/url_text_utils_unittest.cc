/*
 * Runs tables of inputs through the percent decoder and the shortcut-file parser, checking the
 * returned flag and the output string. Each row is traced by its input text, so a failure names
 * the row. A wrong flag ends that test at once, leaving later rows unrun.
 */
#include "ui/base/cocoa/categories/url_text_utils.h"

#include "gtest/gtest.h"

namespace ui {
namespace {

TEST(URLTextUtilsTest, UnescapeKeepsReservedCharactersEscaped) {
  // In "ab%4" the escape starts at index 2 and needs index 4, but the size is 4, so decoding
  // fails.
  const struct {
    const char* text;
    bool ok;
    const char* unescaped;
  } kCases[] = {
      {"", true, ""},
      {"plain", true, "plain"},
      {"%41%62c", true, "Abc"},
      {"caf%C3%A9", true, "caf\xC3\xA9"},
      {"a%20b%22%27%3B%2f%3F%3A%40%26%3D%2B%24%2C%23", true,
       "a%20b%22%27%3B%2f%3F%3A%40%26%3D%2B%24%2C%23"},
      {"%2541", true, "%41"},  // One pass only.
      {"%", false, nullptr},
      {"ab%4", false, nullptr},
      {"%zz", false, nullptr},
      {"%C3", false, nullptr},  // Not UTF-8 once decoded.
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    // The decoder swaps its result in only on success, so this marker must survive a failing call.
    std::string unescaped = "untouched";
    ASSERT_EQ(c.ok, UnescapeURIKeepingReserved(c.text, &unescaped));
    EXPECT_EQ(c.ok ? c.unescaped : "untouched", unescaped);
  }
}

TEST(URLTextUtilsTest, FindsTheURLOfTheShortcutSection) {
  const struct {
    const char* text;
    const char* url;  // nullptr: none found.
  } kCases[] = {
      {"[InternetShortcut]\r\nURL=http://example.com/\r\n", "http://example.com/"},
      {"[Other]\nURL=http://example.org/\n[internetshortcut]\n  \xC2\xA0IconIndex=0\n"
       "\n\tURL=http://example.com/a b \n",
       "http://example.com/a b "},
      {"[InternetShortcut]\nURL=", ""},
      // The next section ends the search.
      {"[InternetShortcut]\nIconIndex=1\n[DEFAULT]\nURL=http://example.com/\n", nullptr},
      {"URL=http://example.com/\n", nullptr},
      {"[InternetShortcut]\nurl=http://example.com/\n", nullptr},
      {"[InternetShortcut]", nullptr},
      {"", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string url;
    ASSERT_EQ(c.url != nullptr, FindInternetShortcutURL(c.text, &url));
    // A null expectation must not reach the std::string comparison.
    if (c.url) {
      EXPECT_EQ(c.url, url);
    }
  }
}

}  // namespace
}  // namespace ui
