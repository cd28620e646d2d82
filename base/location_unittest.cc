/*
 * Checks how a Location is built, read back and written out as text. The cases cover a default
 * object, one captured by FROM_HERE, and the HTML-escaped form that Write produces.
 */
#include "base/location.h"

#include <string>

#include "gtest/gtest.h"

namespace tracked_objects {
namespace {

TEST(LocationTest, DefaultIsUnknown) {
  Location location;
  EXPECT_EQ("Unknown@Unknown:-1", location.ToString());
  EXPECT_EQ(nullptr, location.program_counter());
}

TEST(LocationTest, FromHereNamesThisPlace) {
  // FROM_HERE has to stay on the very next line, because the expected number is this line plus
  // one.
  const int line = __LINE__ + 1;
  Location here = FROM_HERE;
  EXPECT_STREQ("TestBody", here.function_name());
  EXPECT_EQ(__FILE__, here.file_name());
  EXPECT_EQ(line, here.line_number());
  EXPECT_NE(nullptr, here.program_counter());
  EXPECT_EQ(std::string("TestBody@") + __FILE__ + ":" + std::to_string(line), here.ToString());
}

TEST(LocationTest, Write) {
  const Location location("Foo<Bar>::Run", "media/foo.cc", 42, nullptr);
  const struct {
    bool display_filename;
    bool display_function_name;
    const char* expected;
  } cases[] = {
      {true, true, "media/foo.cc[42] Foo&lt;Bar&gt;::Run "},
      {false, true, "line[42] Foo&lt;Bar&gt;::Run "},
      {true, false, "media/foo.cc[42] "},
      {false, false, "line[42] "},
  };
  for (const auto& c : cases) {
    // The existing text shows that Write appends to the string and does not replace it.
    std::string output = "prefix ";
    location.Write(c.display_filename, c.display_function_name, &output);
    EXPECT_EQ(std::string("prefix ") + c.expected, output);
  }
}

}  // namespace
}  // namespace tracked_objects
